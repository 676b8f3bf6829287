// The leaderboard ranks once per frame however many scores changed in it, only bars whose
// slot changed move, and no two bars are ever drawn over each other while they move.
#include <functional>

#include <gtest/gtest.h>

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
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
    float size(int bar) const { return bars[bar]->transform().localScale().y; }
    bool moved(int bar, float fromY) const { return y(bar) != fromY || size(bar) != 1.f; }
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
        EXPECT_FALSE(moved(2, -200.f)) << "ranked before the frame ended";
    };
    engine.Frame(1.f / 60);
    EXPECT_TRUE(moved(2, -200.f));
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
    engine.Frame(1.f / 60);
    for (int k = 0; k < 3; ++k) EXPECT_FALSE(moved(k, -100.f * float(k)));
    bars[2]->Score = 7;  // third to second; the second bar drops to third
    board->UpdateSlots();
    for (int i = 0; i < 6; ++i) engine.Frame(1.f / 60);
    EXPECT_FALSE(moved(0, 0.f));
    EXPECT_TRUE(moved(1, -100.f));
    EXPECT_TRUE(moved(2, -200.f));
    Settle();
    EXPECT_FLOAT_EQ(y(2), -100.f);
    EXPECT_FLOAT_EQ(y(1), -200.f);
}

// Bars a slot high in a column: whatever the re-ranking, and however often it changes on the
// way, no two bars are drawn over each other, none that shows jumps, and all end in their slots.
struct Reorder {
    const char* name;
    std::vector<int> scores;                             // for bars A to E, ranked at the start
    std::vector<std::pair<int, std::vector<int>>> then;  // after so many frames, the new scores
};

class LeaderboardSlideTest : public ::testing::TestWithParam<Reorder> {};

TEST_P(LeaderboardSlideTest, BarsNeverOverlapWhileTheyMove) {
    constexpr float kStep = 100;
    platform::Engine engine;
    SceneObject& root = engine.CreateObject("Leaderboard");
    auto* board = root.AddComponent<Leaderboard>();
    std::vector<ScoreBarInfo*> bars;
    for (int k = 0; k < 5; ++k) {
        SceneObject& slot = engine.CreateObject("Slot", &root);
        slot.transform().setLocalPosition({0, -kStep * float(k), 0});
        board->Slots.emplace_back(&slot);
        SceneObject& bar = engine.CreateObject(std::string(1, char('A' + k)), &root);
        bar.transform().setLocalPosition({0, -kStep * float(k), 0});
        bars.push_back(bar.AddComponent<ScoreBarInfo>());
        board->Scores.emplace_back(bars.back());
        bars.back()->Score = 10 - k;
    }
    engine.Frame(1.f / 60);
    board->UpdateSlots();

    auto set = [&](const std::vector<int>& scores) {
        for (std::size_t k = 0; k < scores.size(); ++k) bars[k]->Score = scores[k];
        board->UpdateSlots();
    };
    set(GetParam().scores);
    std::vector<float> last(5);
    for (int k = 0; k < 5; ++k) last[k] = bars[k]->transform().localPosition().y;
    std::size_t next = 0;
    for (int frame = 1; frame <= 60; ++frame) {
        if (next < GetParam().then.size() && GetParam().then[next].first == frame) set(GetParam().then[next++].second);
        engine.Frame(1.f / 60);
        for (int a = 0; a < 5; ++a) {
            const auto& ta = bars[a]->transform();
            const float ya = ta.localPosition().y, ha = ta.localScale().y * kStep / 2;
            if (ta.localScale().y > 0.05f) {
                EXPECT_LT(std::abs(ya - last[a]), kStep) << bars[a]->object().name() << " jumps at frame " << frame;
            }
            last[a] = ya;
            for (int b = a + 1; b < 5; ++b) {
                const auto& tb = bars[b]->transform();
                const float yb = tb.localPosition().y, hb = tb.localScale().y * kStep / 2;
                const float overlap = std::min(ya + ha, yb + hb) - std::max(ya - ha, yb - hb);
                EXPECT_LE(overlap, 1e-3f) << bars[a]->object().name() << " and " << bars[b]->object().name()
                                          << " overlap by " << overlap << " at frame " << frame;
            }
        }
    }
    for (std::size_t k = 0; k < board->Scores.size(); ++k) {
        EXPECT_FLOAT_EQ(board->Scores[k]->transform().localPosition().y, -kStep * float(k));
        EXPECT_FLOAT_EQ(board->Scores[k]->transform().localScale().y, 1.f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LeaderboardSlideTest,
                         ::testing::Values(Reorder{"LastClimbsToTheTop", {10, 9, 8, 7, 11}, {}},
                                           Reorder{"NeighboursSwap", {10, 8, 9, 7, 6}, {}},
                                           Reorder{"OrderTurnsOver", {1, 2, 3, 4, 5}, {}},
                                           Reorder{"FirstDropsToTheBottom", {1, 9, 8, 7, 6}, {}},
                                           Reorder{"NewRanksMidMove",
                                                   {10, 9, 8, 7, 11},
                                                   {{6, {10, 9, 8, 12, 11}}, {12, {13, 9, 8, 12, 11}}}},
                                           Reorder{"BackAgainMidMove", {10, 8, 9, 7, 6}, {{9, {10, 9, 8, 7, 6}}}}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace game
