#pragma once
// The element brawler's arena: a walled floor split by a gate, with its orbs, breakables and
// obstacles laid out from the arena plan. The brawler's own behaviours are placed on it as
// that mode is built.
#include "content/Content.h"
#include "platform/Engine.h"

namespace game {

void BuildBrawlerScene(platform::Engine& engine, const Content& content);

}  // namespace game
