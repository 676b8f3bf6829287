#include "services/Vibration.h"

#include "game/Game.h"
#include "core/SaveKeys.h"
#include "platform/Engine.h"
#include "platform/audio/VibrationDevice.h"

namespace game {

void Vibration::Vibrate(long milliseconds) {
    if (Read(Prefs(), SaveKeys::vibrations) == 1) return;
    platform::VibrationDevice::Of(platform::Engine::Get()).Vibrate(static_cast<int>(milliseconds));
}

}  // namespace game
