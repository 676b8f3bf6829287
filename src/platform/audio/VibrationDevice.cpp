/*
 * Logs vibration requests and passes those of positive length to the hardware, creating a headless
 * vibrator when the engine has none.
 */
#include "platform/audio/VibrationDevice.h"

#include "platform/Engine.h"

namespace platform {

void VibrationDevice::Vibrate(int milliseconds) {
    if (activity_) activity_->Add("vibrate", {{"milliseconds", milliseconds}});
    if (milliseconds > 0) Buzz(milliseconds);
}

VibrationDevice& VibrationDevice::Of(Engine& engine) {
    VibrationDevice* device = engine.services().Get<VibrationDevice>();
    if (!device) {
        auto created = std::make_shared<HeadlessVibrationDevice>();
        engine.services().Provide<VibrationDevice>(created);
        device = created.get();
    }
    // Set on every call, because a provided device starts without a log and Vibrate would skip the
    // entry.
    device->activity_ = &engine.activity();
    return *device;
}

}  // namespace platform
