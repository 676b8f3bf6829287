#pragma once
// An audio device that plays nothing but keeps track of what would be playing, so that
// "is this sound still playing" works in headless runs and tests.
//
// A voice plays from Play until Stop or, when not looping, until its clip's length has passed
// in real time (divided by the pitch). Lengths come from the WAV files of the sound folder
// when one is given, or from SetClipLength; an unknown clip counts as kDefaultLength long.
#include <map>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace platform {

struct TimeState;

class HeadlessAudioDevice : public AudioDevice {
public:
    static constexpr double kDefaultLength = 1.0;

    // Time is the given clock's real (unscaled) time, normally the engine's: sound does not slow
    // with the game. Without a clock time stands at 0 and nothing ends by itself.
    explicit HeadlessAudioDevice(std::string soundFolder = {}, const TimeState* time = nullptr);

    int Load(const std::string& clipName) override;
    void Play(int voice, const std::string& clipName, float volume, float pitch, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    void SetMasterVolume(float volume) override { masterVolume_ = volume; }
    void Duck(bool ducked) override { ducked_ = ducked; }

    void SetClipLength(const std::string& clipName, double seconds) { lengths_[clipName] = seconds; }
    double ClipLength(const std::string& clipName) const;
    bool ducked() const { return ducked_; }
    float masterVolume() const { return masterVolume_; }

private:
    struct Voice {
        std::string clip;
        bool playing = false;
        bool loop = false;
        double endsAt = 0;
        float volume = 1;
    };
    double Now() const;

    std::string soundFolder_;
    const TimeState* time_;
    mutable std::map<std::string, double> lengths_;
    std::vector<Voice> voices_;
    float masterVolume_ = 1;
    bool ducked_ = false;
};

}  // namespace platform
