/*
 * Checks the helpers that send analytics events: how a level number joins an event name, where
 * that level comes from, what a report carries and what is logged without a service. Tests that
 * read reports build an AnalyticsFixture, whose engine holds the service that collects them. The
 * level is asked of the source function set for the engine; with none set, it is worked out from
 * saved progress.
 */
#include <gtest/gtest.h>

#include "core/SaveKeys.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/analytics/AnalyticsService.h"
#include "services/DesignEvents.h"
#include "services/Tracking.h"

namespace {

struct AnalyticsFixture {
    // The handle Provide returns is dropped at once, so the raw pointer relies on the engine
    // keeping the service alive.
    AnalyticsFixture() { analytics = platform::AnalyticsService::Provide(engine, {}).get(); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& r : analytics->reports()) out.push_back(r["name"]);
        return out;
    }
    platform::Engine engine;
    platform::AnalyticsService* analytics = nullptr;
};

TEST(AnalyticsDesignEvents, LevelSuffixIsTheDecimalLevelWithNoSeparator) {
    struct Case {
        int level;
        const char* prefix;
        const char* sent;
    } cases[] = {
        {0, "TimerOver", "TimerOver0"},
        {12, "TimerOver", "TimerOver12"},
        {12, "VS_Failed", "VS_Failed12"},
        {105, "TimeMode_Started", "TimeMode_Started105"},
    };
    for (const auto& c : cases) {
        // A new engine for each case leaves one report in the list, so the whole list can be
        // compared.
        AnalyticsFixture f;
        game::SetCurrentLevelSource(f.engine, [&] { return c.level; });
        game::DesignEventWithLevel(f.engine, c.prefix);
        EXPECT_EQ(f.names(), std::vector<std::string>{c.sent});
    }
}

TEST(AnalyticsDesignEvents, DefaultLevelIsTheShownNumberFromSavedProgress) {
    AnalyticsFixture f;
    auto prefs = std::shared_ptr<platform::PreferenceStore>(platform::PreferenceStore::Open(":memory:"));
    f.engine.services().Provide<platform::PreferenceStore>(prefs);
    game::Write(*prefs, game::SaveKeys::CurrentLevel, 4);
    game::Write(*prefs, game::SaveKeys::LoopNumber, 2);
    // Saved level 4 in loop 2 is shown as 7, so the suffix is not the raw saved value.
    EXPECT_EQ(game::WithLevel(f.engine, "VS_Completed"), "VS_Completed7");

    game::SetCurrentLevelSource(f.engine, [] { return 3; });
    EXPECT_EQ(game::WithLevel(f.engine, "VS_Completed"), "VS_Completed3");
    // A null source brings back the number from saved progress, 7 again.
    game::SetCurrentLevelSource(f.engine, nullptr);
    EXPECT_EQ(game::CurrentLevelForEvents(f.engine), 7);
}

TEST(AnalyticsDesignEvents, PlainEventsAndTheLevelFinishedReport) {
    AnalyticsFixture f;
    // Pinning the clock lets the time stamp below be compared exactly.
    f.engine.clock().SetTicks(platform::WallClock::kUnixEpochTicks);
    game::DesignEvent(f.engine, "ShopCashRV_Purchased");
    game::OrvaneSDK::Tracking::TrackLevelComplete(12);
    game::LevelFinished(f.engine, true, 1.f, "12");
    const auto& reports = f.analytics->reports();
    // Three calls leave two reports, so one finished level is not reported twice.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0]["name"], "ShopCashRV_Purchased");
    EXPECT_EQ(reports[0]["time"], "1970-01-01T00:00:00.000") << "stamped by the engine's clock";
    EXPECT_EQ(reports[1]["type"], "level_finished");
    EXPECT_EQ(reports[1]["fields"]["level"], "12");
    EXPECT_EQ(reports[1]["fields"]["completed"], true);
}

TEST(AnalyticsDesignEvents, WithoutAServiceSendingIsQuietAfterOneLine) {
    platform::Engine engine;
    platform::log::Capture capture;
    game::DesignEvent(engine, "TryNow_VS");
    game::DesignEventWithLevel(engine, "TimerOver");
    game::LevelFinished(engine, true, 1.f, "1");
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("no analytics service"));
}

}  // namespace
