/*
 * Plays and stops named sounds through one audio source per table entry. The first manager created
 * claims the slot, survives scene changes and builds the sources; later ones destroy themselves.
 * Play requests reread the saved setting first, then look the name up, and an unknown name is
 * silently ignored.
 */
#include "services/AudioManager.h"

#include "core/SceneIndices.h"
#include "core/GameContext.h"
#include "core/SaveKeys.h"
#include "platform/ClassInfo.h"
#include "platform/audio/AudioSource.h"

namespace game {

platform::EngineSlot<AudioManager, platform::SlotRule::FirstStays> AudioManager::instance;

const platform::ClassInfo& AudioManager::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<AudioManager>("AudioManager", &platform::Behaviour::StaticClass())
            .Field("Music", &AudioManager::Music)
            .Field("SFX", &AudioManager::SFX)
            .Computed("sounds",
                      [](const AudioManager& m) {
                          std::vector<std::string> names;
                          for (const auto& s : m.sounds) names.push_back(s.name);
                          return names;
                      })
            .Build();
    return info;
}

void AudioManager::OnCreate() {
    // A refused manager leaves before making any sources, so its table entries keep a null source.
    if (!instance.Claim(this)) {
        engine().Destroy(&object());
        return;
    }
    engine().DontDestroyOnLoad(object());
    for (auto& s : sounds) {
        auto* source = object().AddComponent<platform::AudioSource>();
        source->clip = s.clip;
        source->label = s.name;
        source->volume = s.Volume;
        source->pitch = s.pitch;
        source->loop = s.loop;
        s.source = source;
    }
}

void AudioManager::OnStart() {
    // Keeps a refused manager idle, should its start still run before it is destroyed.
    if (instance != this) return;
    if (Music) PlaySound("Theme");
}

void AudioManager::OnDestroy() { instance.Release(this); }

bool AudioManager::refreshSfx() {
    // Only a stored 1 counts as on. Rereading it here lets a changed setting apply from the next
    // sound, and overwrites whatever SFX held.
    SFX = Read(PrefsOf(engine()), SaveKeys::Sound) == 1;
    return SFX;
}

Sound* AudioManager::find(const std::string& name) {
    // The first entry of a name wins.
    for (auto& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

const Sound* AudioManager::GetSoundClip(const std::string& name) const {
    for (const auto& s : sounds)
        if (s.name == name) return &s;
    return nullptr;
}

void AudioManager::PlaySound(const std::string& name) {
    // Muting blocks new sounds only; one already playing goes on until it is stopped.
    if (!refreshSfx()) return;
    if (Sound* s = find(name))
        if (auto* source = s->source.get()) source->Play();
}

void AudioManager::StopSound(const std::string& name) {
    refreshSfx();
    if (Sound* s = find(name))
        if (auto* source = s->source.get()) source->Stop();
}

void AudioManager::StopAllSounds() {
    refreshSfx();
    for (auto& s : sounds)
        if (auto* source = s.source.get()) source->Stop();
}

void AudioManager::PlayStopSound(const Sound&, bool) { refreshSfx(); }

void AudioManager::StartBGsounds() {
    if (engine().scenes().activeBuildIndex() != kHomeScene) {
        PlaySound("Birds");
        PlaySound("Ambient");
        PlaySound("Carhorns");
    } else {
        // The home scene silences everything first, the theme included, and then leaves only the
        // birds. The other branch stops nothing, so its three sounds join whatever is already
        // playing.
        StopAllSounds();
        PlaySound("Birds");
    }
}

}  // namespace game
