// The coin burst: coins spring out around their element, fly to where the counter was when
// the burst began, and each landing asks for a short buzz.
#include <gtest/gtest.h>

#include "scenes/SceneKit.h"
#include "economy/CoinsReward.h"
#include "game/GameFixture.h"
#include "platform/ClassInfo.h"
#include "platform/ui/UiRect.h"

namespace game {
namespace {

using platform::SceneObject;
using platform::Vec2;

// Notes where its coin was when the coin went away.
class Landing : public platform::Behaviour {
    PLATFORM_CLASS(Landing)
public:
    static inline std::vector<Vec2> spots;
    void OnDestroy() override { spots.push_back(FlightPoint(object())); }
};
const platform::ClassInfo& Landing::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<Landing>("Landing", &platform::Behaviour::StaticClass()).Build();
    return info;
}

class CoinsRewardTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        Load(kHomeScene);  // the run-long GameMode, which owns vibration
        StepFrames(30);
        auto& canvas = MakeCanvas(engine(), "CoinTestCanvas", 50);
        source = &MakeUi(engine(), canvas, "Source", {0.5f, 0.5f}, {0, -300}, {100, 100});
        counter = &MakeUi(engine(), canvas, "Counter", {1, 1}, {-150, -100}, {200, 80});
        coins = &MakeUi(engine(), canvas, "Coins", {0.5f, 0.5f}, {0, 0}, {10, 10});
        burst = source->AddComponent<CoinsReward>();
        burst->rewardPrefab = {"Coin", [](platform::Engine& e, SceneObject* parent) -> SceneObject& {
                                   auto& coin = MakeUi(e, *parent, "Coin", {0.5f, 0.5f}, {0, 0}, {40, 40});
                                   coin.AddComponent<Landing>();
                                   return coin;
                               }};
        burst->destinaion = counter;
        burst->parent = coins;
        burst->amount = 10;
        StepFrames(1);
        engine().activity().Clear();
        Landing::spots.clear();
    }
    std::vector<long> Requests() {
        std::vector<long> out;
        for (const auto& e : engine().activity().OfKind("vibration.request"))
            out.push_back(e.value("milliseconds", 0L));
        return out;
    }

    SceneObject* source = nullptr;
    SceneObject* counter = nullptr;
    SceneObject* coins = nullptr;
    CoinsReward* burst = nullptr;
};

TEST_F(CoinsRewardTest, TenCoinsLandWhereTheCounterWasAndBuzzOnceEach) {
    const Vec2 start = FlightPoint(*source);
    const Vec2 target = FlightPoint(*counter);
    burst->Animate();
    burst->amount = 3;  // a running burst keeps its own count
    ASSERT_EQ(coins->children().size(), 10u);
    for (const auto& coin : coins->children()) {
        EXPECT_NEAR(FlightPoint(*coin).x, start.x, 1e-3f);
        EXPECT_NEAR(coin->transform().localPosition().z, 100.f, 1e-3f);
    }
    // Mid-spring every coin stays within the spring square (plus the overshoot of its ease).
    StepSeconds(0.2);
    for (const auto& coin : coins->children()) {
        const Vec2 at = FlightPoint(*coin);
        EXPECT_LE(std::abs(at.x - start.x), 15.f * 1.2f);
        EXPECT_LE(std::abs(at.y - start.y), 15.f * 1.2f);
    }
    // The counter moves away after the burst starts: the coins do not follow it.
    counter->GetComponent<platform::UiRect>()->setAnchoredPosition(Vec2(-800, -1500));
    StepUntil([&] { return coins->children().empty(); }, 3);
    EXPECT_TRUE(coins->children().empty());
    const auto requests = Requests();
    ASSERT_EQ(requests.size(), 11u);
    EXPECT_EQ(requests.front(), 25);
    for (std::size_t k = 1; k < requests.size(); ++k) EXPECT_EQ(requests[k], 15) << k;
    ASSERT_EQ(Landing::spots.size(), 10u);
    for (const Vec2& spot : Landing::spots) {
        EXPECT_NEAR(spot.x, target.x, 1e-2f);
        EXPECT_NEAR(spot.y, target.y, 1e-2f);
    }
}

TEST_F(CoinsRewardTest, AnEmptyBurstOnlyBuzzes) {
    burst->amount = 0;
    burst->Animate();
    EXPECT_TRUE(coins->children().empty());
    EXPECT_EQ(Requests(), std::vector<long>{25});
}

TEST_F(CoinsRewardTest, PlaysOnStartWhenAskedTo) {
    auto& other = MakeUi(engine(), *source->parent(), "Other", {0.5f, 0.5f}, {0, 0}, {10, 10});
    auto* onStart = other.AddComponent<CoinsReward>();
    onStart->rewardPrefab = burst->rewardPrefab;
    onStart->parent = coins;
    onStart->destinaion = counter;
    onStart->amount = 4;
    onStart->callOnStart = true;
    StepFrames(1);
    EXPECT_EQ(coins->children().size(), 4u);
}

}  // namespace
}  // namespace game
