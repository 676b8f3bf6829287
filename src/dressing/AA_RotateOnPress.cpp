/*
 * Turns the chosen object a little on each fixed step for as long as a flag is set; the pointer
 * handlers set and clear that flag, so the step itself reads no input.
 */
#include "dressing/AA_RotateOnPress.h"

#include "platform/ClassInfo.h"

namespace game {

const platform::ClassInfo& AA_RotateOnPress::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<AA_RotateOnPress>("AA_RotateOnPress", &platform::Behaviour::StaticClass())
            .Field("rotatedObject", &AA_RotateOnPress::rotatedObject)
            .Field("rotationSpeed", &AA_RotateOnPress::rotationSpeed)
            .Field("rotate", &AA_RotateOnPress::rotate)
            .Method("OnPointerDown", &AA_RotateOnPress::OnPointerDown)
            .Method("OnPointerUp", &AA_RotateOnPress::OnPointerUp)
            .Build();
    return info;
}

void AA_RotateOnPress::OnFixedUpdate() {
    auto* o = rotatedObject.get();
    if (!rotate || !o) return;
    const float degrees = rotationSpeed * engine().time().fixedDeltaTime;
    auto& t = o->transform();
    // Multiplied on the left, so the turn stays about the fixed axis however the object is already
    // tilted. At speed 20 and a 0.02 s step it adds 0.4 degrees.
    t.setRotation(glm::angleAxis(glm::radians(degrees), platform::Vec3(0, -1, 0)) * t.rotation());
}

}  // namespace game
