/*
 * Publishes DoAttack by name in the class info, so that an animation event can reach it, and
 * forwards the call to AttackPlayer; without an enemy it does nothing.
 */
#include "brawler/EnemyAttack.h"

#include "brawler/EnemyScript.h"
#include "platform/ClassInfo.h"

namespace game {

const platform::ClassInfo& EnemyAttack::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<EnemyAttack>("EnemyAttack", &platform::Behaviour::StaticClass())
            .Field("enemy", &EnemyAttack::enemy)
            .Method("DoAttack", &EnemyAttack::DoAttack)
            .Build();
    return info;
}

void EnemyAttack::DoAttack() {
    if (auto* e = enemy.get()) e->AttackPlayer();
}

}  // namespace game
