#pragma once
// The brawler's screen: the hint shown until the first tap, the joystick's place, the level
// badge and the result panel that takes the player home.
#include "core/Content.h"
#include "platform/Engine.h"

namespace game {

class GameManagerScript;

void BuildBrawlerHud(platform::Engine& engine, const Content& content, GameManagerScript& results);

}  // namespace game
