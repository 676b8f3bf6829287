#pragma once
// The two play scenes: a seeded city with its props, cars and pedestrians, the player's
// slime and the bots, the HUD, the camera rig and the managers of a round.
#include "core/Content.h"
#include "platform/Engine.h"

namespace game {

void BuildPlayScene(platform::Engine& engine, const Content& content, int buildIndex);

}  // namespace game
