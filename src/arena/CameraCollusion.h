#pragma once
// A trigger volume around the camera: an obstacle the camera sits in or brushes against
// turns see-through, and opaque again once the camera has left it. The view ray covers what
// lies between camera and slime; this covers what is around the lens itself.
#include "platform/Engine.h"

namespace game {

class CameraCollusion : public platform::Behaviour {
    PLATFORM_CLASS(CameraCollusion)
public:
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;
};

}  // namespace game
