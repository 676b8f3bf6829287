#pragma once
// Plays one clip through the engine's audio device. Several sources can sound at once; each
// has its own voice. Every play and stop is written to the engine's activity log, whichever
// device is behind it.
#include <string>

#include "platform/Component.h"

namespace platform {

class AudioSource : public Component {
    PLATFORM_CLASS(AudioSource)
public:
    std::string clip;
    // The name the game knows the sound by ("Click"); the log reports it. Defaults to the clip.
    std::string label;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;

    // Plays the clip from its start, restarting it if it is already playing.
    void Play();
    void Stop();
    bool isPlaying() const;
    // Applies a changed volume to a playing voice.
    void setVolume(float v);

private:
    void onActiveChanged(bool activeAndEnabled) override;
    void onDetached() override;
    int voice();

    int voice_ = -1;
    std::string voiceClip_;
    bool awoken_ = false;
};

}  // namespace platform
