#pragma once
// Sits on an enemy's model and relays the attack animation's hit moment to the enemy.
#include "platform/Engine.h"

namespace game {

class EnemyScript;

class EnemyAttack : public platform::Behaviour {
    PLATFORM_CLASS(EnemyAttack)
public:
    platform::Ref<EnemyScript> enemy;

    void DoAttack();
};

}  // namespace game
