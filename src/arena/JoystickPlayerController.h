#pragma once
// Steers the player's slime with the on-screen joystick, relative to the camera's heading,
// and turns it towards its direction of travel at a fixed rate per frame.
#include "platform/Engine.h"

namespace game {

class JoystickPlayerController : public platform::Behaviour {
    PLATFORM_CLASS(JoystickPlayerController)
public:
    bool UseJoystick = true;
    bool isMoving = false;
    float JoystickTragThreshold = 0.2f;
    float MoveSpeed = 6.5f;
    float RotationSpeed = 12.f;  // degrees per frame
    platform::Ref<platform::SceneObject> CameraTransform;

    void OnStart() override;
    void OnUpdate() override;

    void MoveWithJoysickInput();
    platform::Vec3 MoveTowardTarget(platform::Vec3 targetVector);
    void RotateTowardMovementVector(platform::Vec3 movementDirection);
};

}  // namespace game
