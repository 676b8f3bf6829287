/*
 * Puts a CoinsReward component on the source element and fills it from the tunables, so playing
 * the burst is left to whoever holds the returned reference.
 */
#include "scenes/CoinBurst.h"

#include "scenes/SceneKit.h"
#include "economy/CoinsReward.h"
#include "platform/ui/Image.h"

namespace game {

CoinsReward& AddCoinBurst(platform::Engine& engine, const Content& content, platform::SceneObject& source,
                          platform::SceneObject& counter, platform::SceneObject& coinLayer) {
    (void)engine;
    auto* burst = source.AddComponent<CoinsReward>();
    // The factory captures nothing and takes the engine and parent at call time, so it stays valid
    // after this function returns.
    burst->rewardPrefab = {"Coin", [](platform::Engine& e, platform::SceneObject* parent) -> platform::SceneObject& {
                               return MakeImage(e, *parent, "Coin", {0.5f, 0.5f}, {0, 0}, {56, 56}, "coin",
                                                platform::Color::Hex(0xffd23f))
                                   .object();
                           }};
    burst->destinaion = &counter;
    burst->parent = &coinLayer;
    burst->amount = content.tunables.CoinsReward.amount;
    burst->coinZPos = content.tunables.CoinsReward.coinZPos;
    burst->xYOffset = content.tunables.CoinsReward.xYOffset;
    return *burst;
}

}  // namespace game
