#pragma once
// All of the game's sound: one persistent manager with a table of named sounds, each with
// its own audio source, played and stopped by exact name. The "Sound" setting mutes playing;
// stopping works whatever the setting.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/EngineSlot.h"

namespace platform {
class AudioSource;
}

namespace game {

// One named entry of the sound table.
struct Sound {
    std::string name;
    std::string clip;
    float Volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    platform::Ref<platform::AudioSource> source;  // made at creation, not authored
};

class AudioManager : public platform::Behaviour {
    PLATFORM_CLASS(AudioManager)
public:
    static platform::EngineSlot<AudioManager, platform::SlotRule::FirstStays> instance;

    bool Music = true;
    bool SFX = true;
    std::vector<Sound> sounds;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void PlaySound(const std::string& name);
    void StopSound(const std::string& name);
    void StopAllSounds();
    const Sound* GetSoundClip(const std::string& name) const;
    void PlayStopSound(const Sound& s, bool DoPlay);
    void StartBGsounds();

private:
    bool refreshSfx();
    Sound* find(const std::string& name);
};

}  // namespace game
