#pragma once
// A hold-to-turn control: while its UI element is pressed, the chosen object turns about the
// downward axis on every physics step.
#include "platform/Engine.h"

namespace game {

class AA_RotateOnPress : public platform::Behaviour {
    PLATFORM_CLASS(AA_RotateOnPress)
public:
    platform::Ref<platform::SceneObject> rotatedObject;
    float rotationSpeed = 20.f;  // degrees per second
    bool rotate = false;

    void OnPointerDown() { rotate = true; }
    void OnPointerUp() { rotate = false; }
    void OnFixedUpdate() override;
};

}  // namespace game
