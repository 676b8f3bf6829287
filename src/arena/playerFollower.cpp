/*
 * Eases the camera rig towards a point above and behind the player each frame, and holds still
 * while there is no player.
 */
#include "arena/playerFollower.h"

#include <algorithm>

#include "platform/ClassInfo.h"

namespace game {

const platform::ClassInfo& playerFollower::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<playerFollower>("playerFollower", &platform::Behaviour::StaticClass())
            .Field("Player", &playerFollower::Player)
            .Field("lerpValue", &playerFollower::lerpValue)
            .Field("Offset", &playerFollower::Offset)
            .Field("PresetOffset", &playerFollower::PresetOffset)
            .Build();
    return info;
}

void playerFollower::OnUpdate() {
    auto* player = Player.get();
    if (!player) return;
    const platform::Vec3 p = player->transform().position();
    const platform::Vec3 target(p.x, p.y + Offset.y + PresetOffset.y, p.z - (Offset.z + PresetOffset.z));
    // Capped at 1 so that a long frame lands on the target instead of passing it: with lerpValue
    // 5, 0.02 s covers 0.1 of the gap and 0.3 s covers all of it.
    const float share = std::min(1.f, engine().time().deltaTime * lerpValue);
    const platform::Vec3 at = transform().position();
    transform().setPosition(at + (target - at) * share);
}

}  // namespace game
