#pragma once
// Marks the root of a level's content and names the level's element, which picks the
// player's monster.
#include "brawler/Player.h"

namespace game {

class EnvironmntScript : public platform::Behaviour {
    PLATFORM_CLASS(EnvironmntScript)
public:
    Player::ElementType ElementType = Player::ElementType::Fire;
};

}  // namespace game
