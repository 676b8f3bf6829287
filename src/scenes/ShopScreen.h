#pragma once
// The skins shop on the home screen: a sheet over the lower part of the screen (the slime
// stays in view above it, wearing whatever is equipped), reached from its SKINS button.
#include "core/Content.h"
#include "platform/Engine.h"

namespace game {

class UpgradeManager;

void BuildShopScreen(platform::Engine& engine, const Content& content, platform::SceneObject& canvas,
                     platform::SceneObject& homePanel, UpgradeManager& upgrade);

}  // namespace game
