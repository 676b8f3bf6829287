#pragma once
// The game's own UI pictures ("coin", "skull", "crown"), painted once into the engine's
// sprite library so that any Image naming them draws them.
#include <string>

namespace platform {
class Engine;
}

namespace game {

struct Content;

void RegisterIcons(platform::Engine& engine);

// Each skin's picture: the slime itself wearing that skin (body, hat, pattern and eyes),
// painted from the same models the rounds draw, the first time a menu shows it.
void RegisterSkinIcons(platform::Engine& engine, const Content& content);
// The name of a skin's picture.
std::string SkinSprite(int skinId);

}  // namespace game
