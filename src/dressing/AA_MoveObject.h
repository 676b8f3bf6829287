#pragma once
// A hold-to-move control: while its UI element is pressed, the chosen object is kept at the
// target's position on every physics step.
#include "platform/Engine.h"

namespace game {

class AA_MoveObject : public platform::Behaviour {
    PLATFORM_CLASS(AA_MoveObject)
public:
    platform::Ref<platform::SceneObject> moveObject;
    platform::Ref<platform::SceneObject> target;
    bool move = false;

    // The press and release of its UI element.
    void OnPointerDown() { move = true; }
    void OnPointerUp() { move = false; }
    void OnFixedUpdate() override;
};

}  // namespace game
