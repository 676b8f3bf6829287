#pragma once
// Hides its object's mesh at start (and optionally its direct children's), leaving the
// objects and their colliders in place: invisible walls and triggers.
#include "platform/Engine.h"

namespace game {

class DisableMesh : public platform::Behaviour {
    PLATFORM_CLASS(DisableMesh)
public:
    bool DisableChildren = false;

    void OnStart() override;
};

}  // namespace game
