/*
 * Checks when a rewarded offer pays. OfferRewarded shows a ready advert or runs its fallback,
 * while ShowRewardedAndGrant tries the show without asking first; both take the grant method by
 * name and run it one game second after a show. Each test builds its own AdvertFixture and steps
 * past that delay before its last count, because a wrong grant would otherwise arrive after the
 * test had looked.
 */
#include <gtest/gtest.h>

#include "platform/EngineTestSupport.h"
#include "MonetizationTestSupport.h"
#include "platform/Log.h"
#include "services/Monetization.h"
#include "services/RewardedOffer.h"

using game::OfferRewarded;
using game::ShowRewardedAndGrant;
using game::OrvaneSDK::Monetization;
using game::testing::AdvertFixture;
using platform::testing::StepSeconds;

namespace {

TEST(MonetizationOffer, ReadyAdvertIsShownAndTheGrantRunsOneGameSecondLater) {
    AdvertFixture f;
    f.ads->LoadRewarded(f.unit("SpinWheelRV"));
    // Longer than the fixture's default load of 0.5 s, so the advert is ready when the offer is
    // made.
    f.StepReal(0.6);
    f.engine.time().timeScale = 0.5f;  // the grant waits game time, not real time
    int fallbacks = 0;
    const double askedAt = f.engine.time().time;

    EXPECT_TRUE(OfferRewarded(*f.screen, "SpinWheelRV", "Grant_Internal", [&] { ++fallbacks; }));
    EXPECT_EQ(f.engine.activity().OfKind("ad.show").size(), 1u);
    EXPECT_EQ(f.screen->grants, 0) << "the grant does not come with the show";

    // The two steps bracket the delay: no grant at 0.95 s, one by 1.05 s. The further 2 s show
    // that it does not repeat.
    StepSeconds(f.engine, 0.95);
    EXPECT_EQ(f.screen->grants, 0);
    StepSeconds(f.engine, 0.1);
    EXPECT_EQ(f.screen->grants, 1);
    EXPECT_NEAR(f.screen->grantedAt - askedAt, 1.0, 0.02);
    StepSeconds(f.engine, 2);
    EXPECT_EQ(f.screen->grants, 1);
    EXPECT_EQ(fallbacks, 0);
}

TEST(MonetizationOffer, NotReadyRunsTheFallbackAndShowsNothing) {
    AdvertFixture f;
    int fallbacks = 0;
    EXPECT_FALSE(OfferRewarded(*f.screen, "ShopCashRV", "Grant_Internal", [&] { ++fallbacks; }));
    EXPECT_EQ(fallbacks, 1);
    EXPECT_TRUE(f.engine.activity().OfKind("ad.show").empty());
    EXPECT_TRUE(f.engine.activity().OfKind("ad.load").empty()) << "asking is not loading";
    StepSeconds(f.engine, 2);
    EXPECT_EQ(f.screen->grants, 0);
}

// The offers that skip the readiness test must not grant for an advert that never ran, even
// though the marker held this very placement from an earlier show.
TEST(MonetizationOffer, SkippedReadinessTestGrantsNothingWhenNothingIsShown) {
    AdvertFixture f(3.f);  // the reload outlasts the grant delay
    const std::string unit = f.unit("GetBiggerRV");
    f.ads->LoadRewarded(unit);
    f.StepReal(3.1);
    ASSERT_TRUE(ShowRewardedAndGrant(*f.screen, "GetBiggerRV", "Grant_Internal"));
    // 1.1 s outlasts the grant delay but not the 3 s load, so the first grant is in and no second
    // advert can be ready.
    StepSeconds(f.engine, 1.1);
    ASSERT_EQ(f.screen->grants, 1);

    // Used up; the reload has not arrived.
    EXPECT_FALSE(ShowRewardedAndGrant(*f.screen, "GetBiggerRV", "Grant_Internal"));
    StepSeconds(f.engine, 2);
    EXPECT_EQ(f.screen->grants, 1);
    EXPECT_EQ(f.engine.activity().OfKind("ad.show").size(), 1u);
}

TEST(MonetizationOffer, MarkerOfAnotherPlacementGrantsNothing) {
    AdvertFixture f;
    // The marker is a static member, so the test can plant another placement's unit by hand.
    // Nothing was loaded, and a marker that is merely set must not pay for a different placement.
    Monetization::OnRewardedVideoSuccess = f.unit("SpeedUpgradeRV");
    EXPECT_FALSE(ShowRewardedAndGrant(*f.screen, "ScoreUpgradeRV", "Grant_Internal"));
    StepSeconds(f.engine, 2);
    EXPECT_EQ(f.screen->grants, 0);
}

TEST(MonetizationOffer, MissingHolderOrUnknownPlacementFallsBack) {
    struct Case {
        const char* name;
        bool removeHolder;
        const char* placement;
        const char* logged;
    } cases[] = {
        {"no holder", true, "CashRV", "no AdUnitIDManager"},
        {"unknown placement", false, "NoSuchRV", "is not a placement"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdvertFixture f;
        if (c.removeHolder) {
            f.engine.Destroy(&f.holder->object());
            // Gives the destroyed holder a frame to go before the offers look for it.
            f.engine.Frame(1.f / 60);
        }
        platform::log::Capture capture;
        int fallbacks = 0;
        EXPECT_FALSE(OfferRewarded(*f.screen, c.placement, "Grant_Internal", [&] { ++fallbacks; }));
        EXPECT_FALSE(ShowRewardedAndGrant(*f.screen, c.placement, "Grant_Internal"));
        // Both calls fail, but only OfferRewarded was given a fallback, hence one run and not two.
        EXPECT_EQ(fallbacks, 1);
        EXPECT_TRUE(capture.Contains(c.logged));
        StepSeconds(f.engine, 2);
        EXPECT_EQ(f.screen->grants, 0);
    }
}

TEST(MonetizationOffer, EmptyIdentifierNeverMatchesTheEmptyMarker) {
    AdvertFixture f;
    // A blank identifier equals a blank marker, so comparing the two alone would pay without any
    // advert having run.
    f.holder->CashRV.clear();  // a scene that left the field blank
    int fallbacks = 0;
    EXPECT_FALSE(OfferRewarded(*f.screen, "CashRV", "Grant_Internal", [&] { ++fallbacks; }));
    EXPECT_FALSE(ShowRewardedAndGrant(*f.screen, "CashRV", "Grant_Internal"));
    EXPECT_EQ(fallbacks, 1);
    StepSeconds(f.engine, 2);
    EXPECT_EQ(f.screen->grants, 0);
}

}  // namespace
