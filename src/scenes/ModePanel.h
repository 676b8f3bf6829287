#pragma once
// The home screen's mode panel (reached from its MODES button) and the popup that introduces
// a newly opened mode.
#include "core/Content.h"
#include "platform/Engine.h"

namespace game {

class UpgradeManager;

// `canvas` holds the panel and the popup; `homePanel` the MODES button beside the mode label.
void BuildModePanel(platform::Engine& engine, const Content& content, platform::SceneObject& canvas,
                    platform::SceneObject& homePanel, UpgradeManager& upgrade);

}  // namespace game
