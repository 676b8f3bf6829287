/*
 * Reads the setting on each call before reaching the engine's device; any value other than 1 lets
 * the vibration through.
 */
#include "services/Vibration.h"

#include "core/GameContext.h"
#include "core/SaveKeys.h"
#include "platform/Engine.h"
#include "platform/audio/VibrationDevice.h"

namespace game {

void Vibration::Vibrate(platform::Engine& engine, long milliseconds) {
    if (Read(PrefsOf(engine), SaveKeys::vibrations) == 1) return;
    platform::VibrationDevice::Of(engine).Vibrate(static_cast<int>(milliseconds));
}

}  // namespace game
