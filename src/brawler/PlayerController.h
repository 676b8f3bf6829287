#pragma once
// A forward runner steered by horizontal swipes: the object runs ahead along z at a steady
// speed and slides sideways with the finger, kept inside the lane.
#include "platform/Engine.h"
#include "platform/EngineSlot.h"

namespace game {

class PlayerController : public platform::Behaviour {
    PLATFORM_CLASS(PlayerController)
public:
    static platform::EngineSlot<PlayerController> instance;
    static constexpr float kLaneHalfWidth = 4.1f;

    platform::Ref<platform::SceneObject> player;
    float speed = 6.f;
    float slideSpeed = 0.5f;
    platform::Vec2 startTouch{0, 0};
    platform::Vec2 EnddTouch{0, 0};
    platform::Vec2 DeltaTouch{0, 0};

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;
};

}  // namespace game
