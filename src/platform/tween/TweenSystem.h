#pragma once
// Placeholder until the tween system lands: the engine's frame calls Update once per frame.
#include "platform/Time.h"

namespace platform {

class TweenSystem {
public:
    void Update(const TimeState& time) { (void)time; }
    void Clear() {}
};

}  // namespace platform
