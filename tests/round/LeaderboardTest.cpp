// The leaderboard ranks once per frame however many scores changed in it, and only bars whose
// slot changed are sent sliding.
#include <functional>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "round/Leaderboard.h"
#include "round/ScoreBarInfo.h"

namespace game {
namespace {

using platform::SceneObject;
using platform::Vec3;

// Runs a piece of test code from inside a frame, as the game's swallows do.
class InFrame : public platform::Behaviour {
    PLATFORM_CLASS(InFrame)
public:
    std::function<void()> once;
    void OnUpdate() override {
        if (auto f = std::move(once)) f();
        once = nullptr;
    }
};

const platform::ClassInfo& InFrame::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<InFrame>("InFrame", &platform::Behaviour::StaticClass()).Build();
    return info;
}

struct LeaderboardTest : ::testing::Test {
    platform::Engine engine;
    Leaderboard* board = nullptr;
    std::vector<ScoreBarInfo*> bars;
    InFrame* driver = nullptr;

    LeaderboardTest() {
        SceneObject& root = engine.CreateObject("Leaderboard");
        board = root.AddComponent<Leaderboard>();
        for (int k = 0; k < 3; ++k) {
            SceneObject& slot = engine.CreateObject("Slot", &root);
            slot.transform().setLocalPosition({0, -100.f * float(k), 0});
            board->Slots.emplace_back(&slot);
            SceneObject& bar = engine.CreateObject("Bar", &root);
            bar.transform().setLocalPosition({0, -100.f * float(k), 0});
            bars.push_back(bar.AddComponent<ScoreBarInfo>());
            board->Scores.emplace_back(bars.back());
        }
        driver = engine.CreateObject("Driver").AddComponent<InFrame>();
        engine.Frame(1.f / 60);
    }
    float y(int bar) const { return bars[bar]->transform().localPosition().y; }
    void Settle() {
        for (int i = 0; i < 30; ++i) engine.Frame(1.f / 60);
    }
};

TEST_F(LeaderboardTest, ManyChangesInOneFrameRankOnceAtItsEnd) {
    driver->once = [&] {
        // The last bar climbs to the top one point at a time, as a crowd is swallowed.
        for (int p = 1; p <= 50; ++p) {
            bars[2]->Score = p;
            board->UpdateSlots();
        }
        EXPECT_FALSE(engine.tweens().IsTweening(bars[2]->object())) << "ranked before the frame ended";
    };
    engine.Frame(1.f / 60);
    EXPECT_TRUE(engine.tweens().IsTweening(bars[2]->object()));
    Settle();
    EXPECT_FLOAT_EQ(y(2), 0.f);
    EXPECT_FLOAT_EQ(y(0), -100.f);
    EXPECT_FLOAT_EQ(y(1), -200.f);
}

TEST_F(LeaderboardTest, BarsWhoseSlotDidNotChangeKeepStill) {
    bars[0]->Score = 5;
    board->UpdateSlots();  // outside a frame: at once
    Settle();
    bars[0]->Score = 9;  // still first: nothing moves
    board->UpdateSlots();
    for (auto* bar : bars) EXPECT_FALSE(engine.tweens().IsTweening(bar->object()));
    bars[2]->Score = 7;  // third to second; the second bar drops to third
    board->UpdateSlots();
    EXPECT_FALSE(engine.tweens().IsTweening(bars[0]->object()));
    EXPECT_TRUE(engine.tweens().IsTweening(bars[1]->object()));
    EXPECT_TRUE(engine.tweens().IsTweening(bars[2]->object()));
    Settle();
    EXPECT_FLOAT_EQ(y(2), -100.f);
    EXPECT_FLOAT_EQ(y(1), -200.f);
}

}  // namespace
}  // namespace game
