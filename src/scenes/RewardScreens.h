#pragma once
// The home screen's reward screens: the star bar, the daily chest panel and the fortune
// wheel, each built from content and wired to its behaviour.
#include "core/Content.h"
#include "platform/Engine.h"

namespace game {

class CoinsReward;
class StarSystem;

// A coin burst on `on` that flies to `destination`, its coins created under `parent`.
CoinsReward& AddCoinBurst(platform::Engine& engine, platform::SceneObject& on, platform::SceneObject* destination,
                          platform::SceneObject* parent, int coins);

// The star bar with its three stars and its points label, under `parent`.
StarSystem& BuildStarBar(platform::Engine& engine, const Content& content, platform::SceneObject& parent);

struct RewardScreens {
    platform::SceneObject* dailyPanel = nullptr;
    platform::SceneObject* wheelPanel = nullptr;
};

// The daily chest's open button on the home panel, and the chest and wheel panels on the
// canvas (above the home panel). Coins fly to `cashCounter`.
RewardScreens BuildRewardScreens(platform::Engine& engine, const Content& content, platform::SceneObject& canvas,
                                 platform::SceneObject& homePanel, platform::SceneObject& managers,
                                 platform::SceneObject& cashCounter, StarSystem& starBar);

}  // namespace game
