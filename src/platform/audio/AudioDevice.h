#pragma once
// The sound output the audio sources play through (an engine service).
//
// A voice is one playback slot, owned by one audio source; several voices sound at once. A
// clip is named as the sound table names it ("swallow.wav"); the device finds its data.
#include <string>

namespace platform {

class Engine;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // A new voice for a clip, loading the clip's data if needed. A clip that cannot be loaded
    // still gets a voice, which then plays silence.
    virtual int Load(const std::string& clipName) = 0;
    // Starts the clip on the voice from its beginning, cutting off what the voice played.
    // volume 0..1; pitch 1 is the recorded speed.
    virtual void Play(int voice, const std::string& clipName, float volume, float pitch, bool loop) = 0;
    virtual void Stop(int voice) = 0;
    // A looping voice plays until stopped; another one until its clip ends.
    virtual bool IsPlaying(int voice) const = 0;
    virtual void SetVolume(int voice, float volume) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    // Lowers every voice while a full-screen advert plays.
    virtual void Duck(bool ducked) = 0;

    // The engine's device; a headless one is put in place when none was provided.
    static AudioDevice& Of(Engine& engine);
};

}  // namespace platform
