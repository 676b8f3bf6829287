#pragma once
// The home screen's way into the element brawler.
#include "core/Content.h"
#include "platform/Engine.h"

namespace game {

void BuildBrawlerEntry(platform::Engine& engine, platform::SceneObject& homePanel, const Content& content);

}  // namespace game
