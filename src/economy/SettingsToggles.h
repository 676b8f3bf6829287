#pragma once
// The home screen's sound and vibration switches. Each setting is stored where the rest of the
// game reads it (the audio on start, every vibration as it happens), and each switch has a
// mark that shows while its setting is off.
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"

namespace game {

class AudioManager;

// Shows each mark as the stored settings stand. A missing mark is skipped.
void ShowSettingsMarks(platform::PreferenceStore& prefs, platform::SceneObject* vibrationOff,
                       platform::SceneObject* soundOff);
// Vibration is stored inverted: 1 means off.
void FlipVibration(platform::PreferenceStore& prefs, platform::SceneObject* vibrationOff);
// Switched off, every sound stops at once; switched back on, the background sounds start again.
void FlipSound(platform::PreferenceStore& prefs, platform::SceneObject* soundOff, AudioManager* audio);

}  // namespace game
