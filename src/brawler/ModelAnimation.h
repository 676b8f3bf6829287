#pragma once
// Plays a brawler model's animator states on its body: a bob while running, a lunge while
// attacking, a shake when hurt, a spin when transforming and a fall when dying. The attack
// lunge has a hit moment; when the clip passes it, the model's behaviours are asked to run
// the named method (the attack relays, "DoAttack"), as an animation event would.
#include <string>

#include "platform/Engine.h"

namespace platform {
class Animator;
}

namespace game {

class ModelAnimation : public platform::Behaviour {
    PLATFORM_CLASS(ModelAnimation)
public:
    platform::Ref<platform::Animator> animator;
    platform::Ref<platform::SceneObject> body;  // the posed child; the model's own scale stays free
    float hitMoment = 0.5f;                     // share of the attack clip at which the blow lands
    std::string hitEvent = "DoAttack";
    int hurtLayer = 2;
    int transformLayer = 1;

    void OnStart() override;
    void OnUpdate() override;

    int hitsFired() const { return hits_; }

private:
    void fireHit();

    float lastAttackTime_ = -1.f;  // attack cycles played at the previous frame; -1 outside the state
    int hits_ = 0;
};

}  // namespace game
