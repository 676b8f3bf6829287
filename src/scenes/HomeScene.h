#pragma once
// The home scene: the player's slime on its stand, the backdrop of the next play scene, and
// the home screen with the level badge, cash, best score, the name field and the play button.
#include "core/Content.h"
#include "platform/Engine.h"

namespace game {

void BuildHomeScene(platform::Engine& engine, const Content& content);

}  // namespace game
