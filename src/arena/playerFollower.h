#pragma once
// The camera rig: trails the player's slime, above it and behind it, backing away as the
// slime grows (the slime rewrites Offset every frame).
#include "platform/Engine.h"

namespace game {

class playerFollower : public platform::Behaviour {
    PLATFORM_CLASS(playerFollower)
public:
    platform::Ref<platform::SceneObject> Player;
    float lerpValue = 5.f;
    platform::Vec3 Offset{0, 0, 0};
    platform::Vec3 PresetOffset{0, 14, 14};

    void OnUpdate() override;
};

}  // namespace game
