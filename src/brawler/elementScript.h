#pragma once
// An element orb. The monster that touches it decides what it does: an orb of its own
// element (or a neutral one) is collected with a burst, any other one simply vanishes.
#include "brawler/Player.h"

namespace game {

class elementScript : public platform::Behaviour {
    PLATFORM_CLASS(elementScript)
public:
    static constexpr float kBurstLifetime = 2.5f;

    platform::Ref<platform::ParticleSystem> burstEffect;
    Player::ElementType elementType = Player::ElementType::Fire;
    bool notElement = false;

    void gotCollected();
    void wrong();
};

}  // namespace game
