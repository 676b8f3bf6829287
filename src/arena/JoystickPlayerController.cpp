/*
 * Turns the stick's tilt into a step over the ground and a limited turn, once per update while
 * UseJoystick is set. The step comes first, because MoveTowardTarget returns the camera-relative
 * direction that the turn then aims at. The camera object is looked up at start, but its heading
 * is read afresh for each step.
 */
#include "arena/JoystickPlayerController.h"

#include <cmath>

#include "platform/ClassInfo.h"
#include "platform/render/Camera.h"

namespace game {

using platform::Quat;
using platform::Vec3;

const platform::ClassInfo& JoystickPlayerController::StaticClass() {
    using C = JoystickPlayerController;
    static const platform::ClassInfo info =
        platform::ClassBuilder<C>("JoystickPlayerController", &platform::Behaviour::StaticClass())
            .Field("UseJoystick", &C::UseJoystick)
            .Field("isMoving", &C::isMoving)
            .Field("JoystickTragThreshold", &C::JoystickTragThreshold)
            .Field("MoveSpeed", &C::MoveSpeed)
            .Field("RotationSpeed", &C::RotationSpeed)
            .Field("CameraTransform", &C::CameraTransform)
            .Build();
    return info;
}

void JoystickPlayerController::OnStart() {
    if (auto* camera = platform::Camera::main(engine())) CameraTransform = &camera->object();
}

void JoystickPlayerController::OnUpdate() {
    if (UseJoystick) MoveWithJoysickInput();
}

void JoystickPlayerController::MoveWithJoysickInput() {
    const auto& input = engine().input();
    const float h = input.joystickHorizontal();
    const float v = input.joystickVertical();
    const float t = JoystickTragThreshold;
    // Each axis is tested alone, so the dead zone is a square: with a threshold of 0.2, a tilt of
    // (0.15, 0.15) stays idle although its length is about 0.21.
    if (!(h > t || h < -t || v > t || v < -t)) {
        isMoving = false;
        return;
    }
    const Vec3 d = MoveTowardTarget(Vec3(h, 0, v));
    RotateTowardMovementVector(d);
    isMoving = true;
}

Vec3 JoystickPlayerController::MoveTowardTarget(Vec3 targetVector) {
    float heading = 0;
    // Only the heading is used, so a camera looking down does not shorten the step. Facing +x
    // gives 90 degrees, which turns stick-up (0, 0, 1) into (1, 0, 0); without a camera the
    // heading stays 0.
    if (auto* camera = CameraTransform.get()) {
        const Vec3 forward = camera->transform().forward();
        heading = std::atan2(forward.x, forward.z);
    }
    const Quat yaw = glm::angleAxis(heading, Vec3(0, 1, 0));
    const Vec3 d = yaw * targetVector;
    transform().Translate(d * MoveSpeed * engine().time().deltaTime);
    return d;
}

void JoystickPlayerController::RotateTowardMovementVector(Vec3 movementDirection) {
    const Vec3 flat(movementDirection.x, 0, movementDirection.z);
    if (glm::length(movementDirection) == 0 || glm::length(flat) < 1e-6f) return;
    const Quat wanted = glm::quatLookAtLH(glm::normalize(flat), Vec3(0, 1, 0));
    const Quat current = transform().rotation();
    // A quaternion and its negative are the same rotation, hence the absolute value; the cap keeps
    // rounding from pushing acos out of its domain.
    const float cosHalf = std::min(1.f, std::abs(glm::dot(current, wanted)));
    const float angle = glm::degrees(2.f * std::acos(cosHalf));
    if (angle <= RotationSpeed || angle < 1e-4f) {
        transform().setRotation(wanted);
    } else {
        // With 90 degrees to go and 12 allowed, the share is 12 / 90, about 0.13.
        transform().setRotation(glm::slerp(current, wanted, RotationSpeed / angle));
    }
}

}  // namespace game
