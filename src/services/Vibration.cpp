/*
 * Hands a pulse length in milliseconds to the engine's vibration device, unless the saved
 * preference for vibrations is 1.
 */
#include "services/Vibration.h"

#include "content/Game.h"
#include "economy/SaveKeys.h"
#include "platform/Engine.h"
#include "platform/audio/VibrationDevice.h"

namespace game {

void Vibration::Vibrate(long milliseconds) {
    if (Read(Prefs(), SaveKeys::vibrations) == 1) return;
    platform::VibrationDevice::Of(platform::Engine::Get()).Vibrate(static_cast<int>(milliseconds));
}

}  // namespace game
