/*
 * Checks the calls the game makes to show adverts: when one shows, when a load starts, and what is
 * left in OnRewardedVideoSuccess, the static marker naming the unit whose reward is due. Most
 * tests drive an AdvertFixture, step real time until a load has arrived, and then read the
 * engine's activity log. Others run on a bare engine to check behaviour without a service and the
 * marker's reset.
 */
#include <gtest/gtest.h>

#include "MonetizationTestSupport.h"
#include "platform/Log.h"
#include "services/Monetization.h"

using game::OrvaneSDK::Monetization;
using game::testing::AdvertFixture;

namespace {

TEST(MonetizationWrapper, ShowRewardedVideoStepsByReadiness) {
    enum class Before { Ready, NeverLoaded, Loading };
    struct Case {
        const char* name;
        Before before;
        bool shown;
        bool markerIsUnit;
        int newLoads;  // loads started by the call
    } cases[] = {
        // Ready: the marker names the unit, the advert shows, and the next load starts.
        {"ready", Before::Ready, true, true, 1},
        // Never loaded: a load starts, but nothing is shown and the marker is emptied.
        {"never loaded", Before::NeverLoaded, false, false, 1},
        // Loading: the request joins the load under way rather than starting another.
        {"loading", Before::Loading, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdvertFixture f;
        const std::string unit = f.unit("ShopCashRV");
        // A stale value shows that the call empties the marker when nothing is shown, rather than
        // leaving it alone.
        Monetization::OnRewardedVideoSuccess = "left over";
        if (c.before != Before::NeverLoaded) f.ads->LoadRewarded(unit);
        // The fixture's loads take 0.5 s, so 0.6 s is enough for this one to arrive; the Loading
        // case skips the wait.
        if (c.before == Before::Ready) f.StepReal(0.6);
        const int loadsBefore = f.ads->loadsStarted();
        // Clearing the log leaves only what the call itself adds. The load counter is not part of
        // the log, so it is compared with its earlier value instead.
        f.engine.activity().Clear();

        Monetization::ShowRewardedVideo(f.engine, unit);

        const auto shows = f.engine.activity().OfKind("ad.show");
        EXPECT_EQ(!shows.empty(), c.shown);
        EXPECT_EQ(Monetization::OnRewardedVideoSuccess, c.markerIsUnit ? unit : "");
        EXPECT_EQ(f.ads->loadsStarted() - loadsBefore, c.newLoads);
        if (c.shown) {
            EXPECT_EQ(shows[0]["placement"], "ShopCashRV");
            // The reload follows the show.
            const auto& entries = f.engine.activity().entries();
            EXPECT_EQ(entries.back()["kind"], "ad.load");
        }
    }
}

TEST(MonetizationWrapper, MarkerIsEmptiedWhenAnEarlierPlacementIsNotReadyNow) {
    AdvertFixture f;
    const std::string unit = f.unit("GetBiggerRV");
    f.ads->LoadRewarded(unit);
    f.StepReal(0.6);
    Monetization::ShowRewardedVideo(f.engine, unit);
    ASSERT_EQ(Monetization::OnRewardedVideoSuccess, unit);

    // The advert was used up; the reload has not arrived yet.
    Monetization::ShowRewardedVideo(f.engine, unit);
    // Were the marker left from the first show, a second reward could be claimed for an advert
    // that never appeared.
    EXPECT_EQ(Monetization::OnRewardedVideoSuccess, "");
    EXPECT_EQ(f.engine.activity().OfKind("ad.show").size(), 1u);
}

TEST(MonetizationWrapper, AvailabilityOnlyAsks) {
    AdvertFixture f;
    EXPECT_FALSE(Monetization::IsRewardedVideoAvailable(f.engine, f.unit("CashRV")));
    // Asking must not start a load as a side effect.
    EXPECT_EQ(f.ads->loadsStarted(), 0);
    f.ads->ForceReady(f.unit("CashRV"), true);
    EXPECT_TRUE(Monetization::IsRewardedVideoAvailable(f.engine, f.unit("CashRV")));
}

TEST(MonetizationWrapper, InterstitialShowsEachTimeOneIsReadyWithNoCap) {
    AdvertFixture f;
    Monetization::ShowInterstitial(f.engine, "NextBtn");  // starts a load; nothing to show yet
    EXPECT_EQ(f.engine.activity().OfKind("interstitial.show").size(), 0u);
    EXPECT_EQ(f.engine.activity().OfKind("interstitial.load").size(), 1u);

    f.StepReal(0.6);
    Monetization::ShowInterstitial(f.engine, "RetryInt");
    // The first of these two calls shows the advert loaded above, and the second finds none, so
    // one show is logged.
    Monetization::ShowInterstitial(f.engine, "RetryInt");  // used up by the first: loads again
    auto shows = f.engine.activity().OfKind("interstitial.show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(shows[0]["adUnit"], f.units.interstitial);

    f.ads->ForceReady(f.units.interstitial, true);
    Monetization::ShowInterstitial(f.engine, "NoThanksBtn");
    Monetization::ShowInterstitial(f.engine, "GetBiggerPanel");
    // One show from before and two from here make 3: readiness set by ForceReady lasts through a
    // show, while a loaded advert is used up by one.
    EXPECT_EQ(f.engine.activity().OfKind("interstitial.show").size(), 3u);
}

TEST(MonetizationWrapper, WithoutAnAdvertServiceNothingIsReadyAndItIsLoggedOnce) {
    platform::Engine engine;
    platform::log::Capture capture;
    // The marker starts out filled, so finding it empty at the end proves that the show call
    // cleared it.
    Monetization::OnRewardedVideoSuccess = "93aed4befad7e40c";
    EXPECT_FALSE(Monetization::IsRewardedVideoAvailable(engine, "93aed4befad7e40c"));
    Monetization::ShowRewardedVideo(engine, "93aed4befad7e40c");
    Monetization::ShowInterstitial(engine, "NextBtn");
    Monetization m;
    m.InitializeRewardedVideos(engine);
    EXPECT_EQ(Monetization::OnRewardedVideoSuccess, "");
    // Four calls go without a service, yet the log holds a single line.
    EXPECT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.Contains("no advert service"));
}

TEST(MonetizationWrapper, RewardHandlerOutlivedByTheServiceIsDropped) {
    AdvertFixture f;
    {
        // The handler is registered by an object that dies at the end of this block, while the
        // service lives on and must not call into it.
        Monetization m;
        m.InitializeRewardedVideos(f.engine);
    }
    f.ads->ForceReady(f.unit("CashRV"), true);
    Monetization::ShowRewardedVideo(f.engine, f.unit("CashRV"));  // raises the reward event
    EXPECT_EQ(f.engine.activity().OfKind("ad.reward").size(), 1u);
}

TEST(MonetizationWrapper, MarkerStartsEmptyForEachEngine) {
    {
        AdvertFixture f;
        // The marker is static and would otherwise carry this value over into the next engine.
        Monetization::OnRewardedVideoSuccess = std::string(16, 'f');
    }
    platform::Engine engine;
    EXPECT_EQ(Monetization::OnRewardedVideoSuccess, "");
}

}  // namespace
