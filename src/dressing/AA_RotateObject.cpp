/*
 * Turns per-axis speeds into a small rotation each frame and adds it to the local rotation.
 */
#include "dressing/AA_RotateObject.h"

#include "platform/ClassInfo.h"

namespace game {

const platform::ClassInfo& AA_RotateObject::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<AA_RotateObject>("AA_RotateObject", &platform::Behaviour::StaticClass())
            .Field("rotationSpeedX", &AA_RotateObject::rotationSpeedX)
            .Field("rotationSpeedY", &AA_RotateObject::rotationSpeedY)
            .Field("rotationSpeedZ", &AA_RotateObject::rotationSpeedZ)
            .Build();
    return info;
}

void AA_RotateObject::OnUpdate() {
    const float dt = engine().time().deltaTime;
    // Scaling by frame time keeps the speed independent of frame rate: 20 degrees per second over
    // 0.05 s is 1 degree.
    const platform::Vec3 step = platform::Vec3(rotationSpeedX, rotationSpeedY, rotationSpeedZ) * dt;
    transform().setLocalRotation(transform().localRotation() * platform::EulerDegrees(step));
}

}  // namespace game
