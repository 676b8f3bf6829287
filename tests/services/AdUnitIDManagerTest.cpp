/*
 * Checks the component that ties rewarded placement names to advert unit ids and loads them. The
 * fixture supplies an engine, an advert service and a holder whose fields start from the
 * configured units, in the same order as kRewardedPlacements. Lookups are tested in both
 * directions, and loads are read back from the engine's activity log. The static Instance follows
 * the holder's life: it is set on creation and empty after destruction, while loading waits for
 * the first frame.
 */
#include <gtest/gtest.h>

#include "MonetizationTestSupport.h"
#include "platform/Log.h"
#include "platform/ads/AdvertService.h"

using game::AdUnitIDManager;
using game::kRewardedPlacements;
using game::testing::AdvertFixture;

namespace {

// The log keeps the order in which loads were started, so comparing this list also checks the
// order.
std::vector<std::string> LoadedUnits(platform::Engine& engine) {
    std::vector<std::string> out;
    for (const auto& e : engine.activity().OfKind("ad.load")) out.push_back(e["adUnit"]);
    return out;
}

TEST(MonetizationAdUnitIDManager, FieldsStartFromTheConfiguredUnitsAndMapBothWays) {
    AdvertFixture f;
    for (std::size_t i = 0; i < kRewardedPlacements.size(); ++i) {
        SCOPED_TRACE(kRewardedPlacements[i]);
        EXPECT_EQ(f.holder->AdUnitOf(kRewardedPlacements[i]), f.units.rewarded[i]);
        EXPECT_EQ(f.holder->PlacementOf(f.units.rewarded[i]), kRewardedPlacements[i]);
    }
    EXPECT_EQ(f.holder->TimeIncreaseRV, f.units.rewarded[11]);
    EXPECT_EQ(f.holder->AdUnitOf("Nope"), "");
    // Only rewarded units map back to a placement, so the interstitial unit counts as unknown.
    EXPECT_EQ(f.holder->PlacementOf(f.units.interstitial), "");
    EXPECT_EQ(f.holder->PlacementOf(""), "");

    f.holder->CashRV = "0123456789abcdef";  // a scene override
    // Both lookups follow the field's present value, so an override made after creation works in
    // either direction.
    EXPECT_EQ(f.holder->AdUnitOf("CashRV"), "0123456789abcdef");
    EXPECT_EQ(f.holder->PlacementOf("0123456789abcdef"), "CashRV");
}

TEST(MonetizationAdUnitIDManager, LoadAllLoadsEveryPlacementInFieldOrder) {
    AdvertFixture f;
    f.holder->LoadAll();
    std::vector<std::string> expected(f.units.rewarded.begin(), f.units.rewarded.end());
    EXPECT_EQ(LoadedUnits(f.engine), expected);
    const auto loads = f.engine.activity().OfKind("ad.load");
    EXPECT_EQ(loads.front()["placement"], "SpinWheelRV");
    EXPECT_EQ(loads.back()["placement"], "TimeIncreaseRV");
    // Loads take time to arrive, and 0.6 s is enough for all of them.
    f.StepReal(0.6);
    for (const auto& unit : f.units.rewarded) EXPECT_TRUE(f.ads->IsRewardedReady(unit));
}

TEST(MonetizationAdUnitIDManager, HolderLoadsOnStartWhenTheServiceRuns) {
    AdvertFixture f;  // its own holder does not load
    EXPECT_TRUE(LoadedUnits(f.engine).empty());
    auto* second = f.engine.CreateObject("MoreUnits").AddComponent<AdUnitIDManager>();
    EXPECT_EQ(AdUnitIDManager::Instance, second) << "the last one created wins";
    EXPECT_TRUE(LoadedUnits(f.engine).empty()) << "loading waits for start";
    f.engine.Frame(1.f / 60);
    // One load for each of the twelve placements, with none from the fixture's own holder.
    EXPECT_EQ(LoadedUnits(f.engine).size(), 12u);
    EXPECT_EQ(f.ads->loadsStarted(), 12);

    f.engine.Destroy(&second->object());
    f.engine.Frame(1.f / 60);
    EXPECT_EQ(AdUnitIDManager::Instance, nullptr) << "a destroyed holder reads as empty";
}

TEST(MonetizationAdUnitIDManager, HolderWithoutAServiceStaysQuiet) {
    platform::Engine engine;
    platform::log::Capture capture;
    auto* holder = engine.CreateObject("AdUnits").AddComponent<AdUnitIDManager>();
    engine.Frame(1.f / 60);
    holder->LoadAll();
    EXPECT_EQ(AdUnitIDManager::Instance, holder);
    EXPECT_TRUE(engine.activity().entries().empty());
    // The load on start and the explicit LoadAll both find no service, but they share a single log
    // line.
    EXPECT_EQ(capture.lines().size(), 1u);
}

}  // namespace
