#pragma once
// Draws a slider that floats in the arena (a monster's power or health bar) as two flat
// quads: a back plate and a fill that shrinks from the right as the value falls.
#include "platform/Engine.h"

namespace platform {
class Slider;
}

namespace game {

class WorldBar : public platform::Behaviour {
    PLATFORM_CLASS(WorldBar)
public:
    platform::Ref<platform::Slider> slider;
    platform::Ref<platform::SceneObject> fill;
    float width = 1.f;  // the fill's length when full, in the bar's local units

    void OnLateUpdate() override;
};

}  // namespace game
