#pragma once
// The element brawler's scene: the walled arena with its two gates, the cameras, the
// waypoints and the mode's managers. The level itself (the monster, orbs, obstacles,
// breakables and enemies) is built by Gameplay when the scene starts, from the level list.
#include "core/Content.h"
#include "platform/Engine.h"

namespace game {

void BuildBrawlerScene(platform::Engine& engine, const Content& content);

}  // namespace game
