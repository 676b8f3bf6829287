/*
 * Forwards DoAttack to AttackEnemy on the referenced Player, and registers both the reference and
 * the method in the class info; with no player set, the call does nothing.
 */
#include "brawler/PlayerAttack.h"

#include "brawler/Player.h"
#include "platform/ClassInfo.h"

namespace game {

const platform::ClassInfo& PlayerAttack::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<PlayerAttack>("PlayerAttack", &platform::Behaviour::StaticClass())
            .Field("player", &PlayerAttack::player)
            .Method("DoAttack", &PlayerAttack::DoAttack)
            .Build();
    return info;
}

void PlayerAttack::DoAttack() {
    if (auto* p = player.get()) p->AttackEnemy();
}

}  // namespace game
