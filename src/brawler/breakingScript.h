#pragma once
// An absorber: while its key is held it swallows loose debris that touches it, and another
// key makes it grow. A development aid for tuning debris.
#include <vector>

#include "platform/Engine.h"
#include "platform/tween/AnimationCurve.h"

namespace platform {
class Collider;
}

namespace game {

class breakingScript : public platform::Behaviour {
    PLATFORM_CLASS(breakingScript)
public:
    static constexpr int kGrowId = 8;
    static constexpr float kGrowStep = 0.85f;

    bool absorb = false;
    platform::AnimationCurve ease = platform::AnimationCurve::Linear(0, 0, 1, 1);
    platform::AnimationCurve ease2 = platform::AnimationCurve::Linear(0, 0, 1, 1);

    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void grow(platform::SceneObject* debri);
};

}  // namespace game
