#pragma once
// Game statics (singletons such as the player's character) must not leak from one engine
// instance to the next, or tests would see each other's state. A static registers how to
// clear itself, and every new Engine runs all registrations.
//
//   static platform::StaticReset resetPlayer([] { Character::Player = nullptr; });
#include <functional>

namespace platform {

class StaticReset {
public:
    explicit StaticReset(std::function<void()> reset);
    static void RunAll();
};

}  // namespace platform
