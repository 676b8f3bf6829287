#pragma once
// The real game, headless, on a throwaway store: for tests of the game's behaviours in the
// scenes as they ship.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/Game.h"
#include "platform/PreferenceStore.h"
#include "platform/analytics/AnalyticsService.h"
#include "round/LevelManageLogic.h"

namespace game::testing {

class GameFixture : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.f / 60;
    static constexpr double kPastCountdownSeconds = 0.15;

    void SetUp() override {
        GameOptions options;
        options.storePath = ":memory:";
        std::string error;
        game_ = Game::Create(options, &error);
        ASSERT_TRUE(game_) << error;
    }
    void TearDown() override { game_.reset(); }

    Game& game() { return *game_; }
    platform::Engine& engine() { return game_->engine(); }
    platform::PreferenceStore& prefs() { return game_->prefs(); }

    void Load(int buildIndex) { ASSERT_TRUE(engine().scenes().LoadScene(buildIndex)); }
    void StepFrames(int frames) { game_->Step(frames, kFrame); }
    // Steps until the scaled clock has moved on by seconds (to the frame that reaches it).
    void StepSeconds(double seconds) {
        const double until = engine().time().time + seconds - 1e-9;
        while (engine().time().time < until) game_->Step(1, kFrame);
    }
    // Steps past a play scene's start countdown and a few frames on, so the round's first
    // frames (its timer, the bots' first moves) have run.
    void StepPastCountdown() { StepSeconds(LevelManageLogic::kCountdownSeconds + kPastCountdownSeconds); }
    // Steps frames until the condition holds or the limit passes; returns the game time then.
    double StepUntil(const std::function<bool()>& condition, double limitSeconds = 10) {
        const double start = engine().time().time;
        while (!condition() && engine().time().time - start < limitSeconds) game_->Step(1, kFrame);
        return engine().time().time - start;
    }
    int EventCount(const std::string& name) {
        auto* analytics = engine().services().Get<platform::AnalyticsService>();
        int n = 0;
        if (analytics)
            for (const auto& report : analytics->reports())
                if (report.value("name", "") == name) ++n;
        return n;
    }

    std::unique_ptr<Game> game_;
};

}  // namespace game::testing
