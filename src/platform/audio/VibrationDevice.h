#pragma once
// The device vibrator (an engine service). One call, one buzz, fire-and-forget.
#include <memory>

namespace platform {

class ActivityLog;
class Engine;

class VibrationDevice {
public:
    virtual ~VibrationDevice() = default;

    // Logs a "vibrate" entry with the length to the activity log of the engine it was reached
    // through (see Of), then buzzes.
    void Vibrate(int milliseconds);

    // The engine's vibrator, logging to that engine's activity; a headless one (log only) is put
    // in place when none was provided.
    static VibrationDevice& Of(Engine& engine);

protected:
    // What the hardware does; the headless vibrator does nothing.
    virtual void Buzz(int milliseconds) = 0;

private:
    ActivityLog* activity_ = nullptr;
};

class HeadlessVibrationDevice : public VibrationDevice {
protected:
    void Buzz(int) override {}
};

}  // namespace platform
