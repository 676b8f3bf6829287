#pragma once
// Vibration on the desktop: a rumble of the first game controller, if one is plugged in.
#include "platform/audio/VibrationDevice.h"

namespace platform::desktop {

class DesktopInput;

class RumbleVibrator : public VibrationDevice {
public:
    // Uses the controller the input back-end has open; without one, nothing buzzes (the
    // vibration is still logged).
    explicit RumbleVibrator(const DesktopInput& input) : input_(input) {}

protected:
    void Buzz(int milliseconds) override;

private:
    const DesktopInput& input_;
};

}  // namespace platform::desktop
