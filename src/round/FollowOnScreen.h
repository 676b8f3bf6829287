#pragma once
// Keeps a screen element over a point in the world as the main camera sees it, lifted by a
// fixed amount of canvas units: a slime's star rating sits over its name tag. While the point
// is behind the camera the element's canvas is switched off.
#include "platform/Engine.h"

namespace game {

class FollowOnScreen : public platform::Behaviour {
    PLATFORM_CLASS(FollowOnScreen)
public:
    platform::Ref<platform::SceneObject> anchor;  // the point in the world to sit over
    platform::Vec2 lift{0, 0};                    // canvas units up (and across) from that point

    void OnStart() override;
    void OnLateUpdate() override;

private:
    void place();
};

}  // namespace game
