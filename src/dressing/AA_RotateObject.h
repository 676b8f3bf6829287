#pragma once
// Spins its object steadily about its own axes: decoration such as a turning windmill.
#include "platform/Engine.h"

namespace game {

class AA_RotateObject : public platform::Behaviour {
    PLATFORM_CLASS(AA_RotateObject)
public:
    float rotationSpeedX = 0.f;  // degrees per second
    float rotationSpeedY = 20.f;
    float rotationSpeedZ = 0.f;

    void OnUpdate() override;
};

}  // namespace game
