/*
 * Flips the two stored switches and keeps their marks in step. The switches have opposite senses:
 * 1 means off for vibration but on for sound, so the two marks are tested differently.
 */
#include "economy/SettingsToggles.h"

#include "core/SaveKeys.h"
#include "services/AudioManager.h"

namespace game {

void ShowSettingsMarks(platform::PreferenceStore& prefs, platform::SceneObject* vibrationOff,
                       platform::SceneObject* soundOff) {
    if (auto* mark = vibrationOff) mark->SetActive(Read(prefs, SaveKeys::vibrations) != 0);
    if (auto* mark = soundOff) mark->SetActive(Read(prefs, SaveKeys::Sound) != 1);
}

void FlipVibration(platform::PreferenceStore& prefs, platform::SceneObject* vibrationOff) {
    const bool off = Read(prefs, SaveKeys::vibrations) == 1;
    Write(prefs, SaveKeys::vibrations, off ? 0 : 1);
    // `off` is the state before the flip: a stored 1 becomes 0 and the mark hides, a stored 0
    // becomes 1 and it shows.
    if (auto* mark = vibrationOff) mark->SetActive(!off);
}

void FlipSound(platform::PreferenceStore& prefs, platform::SceneObject* soundOff, AudioManager* audio) {
    if (Read(prefs, SaveKeys::Sound) == 1) {
        // The setting is saved even when there is no audio manager to act on it.
        Write(prefs, SaveKeys::Sound, 0);
        if (auto* mark = soundOff) mark->SetActive(true);
        if (audio) audio->StopAllSounds();
    } else {
        Write(prefs, SaveKeys::Sound, 1);
        if (auto* mark = soundOff) mark->SetActive(false);
        if (audio) audio->StartBGsounds();
    }
}

}  // namespace game
