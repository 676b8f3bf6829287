#pragma once
// One piece of a shattered breakable: it tumbles loose, then flies straight to the monster
// once collected and shrinks away when it reaches it.
#include "platform/Engine.h"

namespace platform {
class Collider;
}

namespace game {

class Debri : public platform::Behaviour {
    PLATFORM_CLASS(Debri)
public:
    static constexpr float kShrinkSeconds = 0.3f;

    platform::Ref<platform::SceneObject> Target;
    float smoothness = 20.f;
    bool piclable = false;

    void collect(platform::SceneObject* _target);
    void OnUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;

    bool homing() const { return homing_; }

private:
    bool homing_ = false;  // collect gave it a target; it stops if that target goes
    bool shrinking_ = false;
};

}  // namespace game
