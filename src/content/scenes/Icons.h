#pragma once
// The game's own UI pictures ("coin", "skull", "crown"), painted once into the engine's
// sprite library so that any Image naming them draws them.
namespace platform {
class Engine;
}

namespace game {

void RegisterIcons(platform::Engine& engine);

}  // namespace game
