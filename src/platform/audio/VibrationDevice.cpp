/*
 * Logs each vibration request while an engine exists, then passes it to the device's own Buzz.
 */
#include "platform/audio/VibrationDevice.h"

#include "platform/Engine.h"

namespace platform {

void VibrationDevice::Vibrate(int milliseconds) {
    if (Engine::Exists()) Engine::Get().activity().Add("vibrate", {{"milliseconds", milliseconds}});
    // A length of zero or less is still logged but never reaches the device.
    if (milliseconds > 0) Buzz(milliseconds);
}

VibrationDevice& VibrationDevice::Of(Engine& engine) {
    if (auto* device = engine.services().Get<VibrationDevice>()) return *device;
    auto created = std::make_shared<HeadlessVibrationDevice>();
    engine.services().Provide<VibrationDevice>(created);
    return *created;
}

}  // namespace platform
