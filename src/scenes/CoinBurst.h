#pragma once
// A coin burst on a UI element that flies to a counter (the cash video's reward).
#include "core/Content.h"
#include "platform/Engine.h"

namespace game {

class CoinsReward;

// The burst sits on `source`; its coins are drawn under `coinLayer` (put it last, so they
// fly above the screen) and land on `counter`.
CoinsReward& AddCoinBurst(platform::Engine& engine, const Content& content, platform::SceneObject& source,
                          platform::SceneObject& counter, platform::SceneObject& coinLayer);

}  // namespace game
