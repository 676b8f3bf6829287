#pragma once
// Sound through SDL2_mixer: one mixer channel per voice, WAV clips from the sound folder
// (the clip's name with a .wav extension), several voices at once, seamless loops.
//
// Pitch: a pitch within 1% of 1 plays the clip as it is; any other pitch plays a resampled
// copy of the clip, made once per clip and pitch (rounded to 0.01) and kept.
// Ducking lowers every voice to kDuckedVolume of its level while an advert plays.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/audio/AudioDevice.h"

struct Mix_Chunk;

namespace platform {
struct TimeState;
}

namespace platform::desktop {

class SdlAudioDevice : public AudioDevice {
public:
    static constexpr float kDuckedVolume = 0.2f;

    // Opens the mixer, or, when there is no audio device, logs one line and returns a headless
    // device on the given clock instead, so the game runs silently.
    static std::shared_ptr<AudioDevice> Open(const std::string& soundFolder, const TimeState& time);
    ~SdlAudioDevice() override;

    int Load(const std::string& clipName) override;
    void Play(int voice, const std::string& clipName, float volume, float pitch, bool loop) override;
    void Stop(int voice) override;
    bool IsPlaying(int voice) const override;
    void SetVolume(int voice, float volume) override;
    void SetMasterVolume(float volume) override;
    void Duck(bool ducked) override;

private:
    explicit SdlAudioDevice(std::string soundFolder) : soundFolder_(std::move(soundFolder)) {}
    Mix_Chunk* chunk(const std::string& clipName, float pitch);
    void applyVolume(int voice);

    struct Voice {
        float volume = 1;
    };
    std::string soundFolder_;
    std::map<std::string, Mix_Chunk*> clips_;                    // as loaded; null when missing
    std::map<std::pair<std::string, int>, Mix_Chunk*> pitched_;  // resampled copies
    std::vector<std::vector<unsigned char>> pitchedData_;
    std::vector<Voice> voices_;
    float master_ = 1;
    bool ducked_ = false;
    bool ownsAudioSubsystem_ = false;
};

}  // namespace platform::desktop
