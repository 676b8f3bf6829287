#pragma once
// Sits on each of the monster's stage models and relays the attack animation's hit moment
// to the monster, which deals the blow.
#include "platform/Engine.h"

namespace game {

class Player;

class PlayerAttack : public platform::Behaviour {
    PLATFORM_CLASS(PlayerAttack)
public:
    platform::Ref<Player> player;

    void DoAttack();
};

}  // namespace game
