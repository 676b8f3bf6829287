// The daily chest: it waits on the wall clock, claims the row's days in order, and grants
// each day's prize.
#include <gtest/gtest.h>

#include "core/ContentTypes.h"
#include "economy/DailyRewardItemScript.h"
#include "economy/DailyRewardManager.h"
#include "game/GameFixture.h"
#include "platform/WallClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "round/StarSystem.h"

namespace game {
namespace {

constexpr std::uint64_t kNoon = 639'000'000'000'000'000ull;  // some day in 2025

// Each test starts with the game clock at kNoon, so a claim time can be compared exactly and waits
// are passed by moving the clock with AdvanceMs instead of sleeping. Tests seed prefs, load the
// home scene with Home, then drive the manager and read the result back from prefs and from the
// row's widgets.
class DailyRewardTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine().clock().SetTicks(kNoon);
    }
    DailyRewardManager& chest() { return *DailyRewardManager::Instance; }
    // Prefs that a test wants the chest to start from are set before this call, because the scene
    // load is what picks them up. The helpers fetch the manager anew through chest() on each use,
    // so no pointer is carried from one load to the next.
    void Home() {
        Load(kHomeScene);
        StepFrames(2);
    }
    std::string timer() { return chest().timerTxt->text; }
    // The day is a zero-based index into the row; at() throws for a day outside it instead of
    // reading past the end.
    bool ticked(int day) { return chest().items.at(static_cast<std::size_t>(day))->tickImg->activeSelf(); }
    bool highlighted(int day) {
        return chest().items.at(static_cast<std::size_t>(day))->bgImg->color == chest().brightBgClr;
    }
    void AdvanceMs(std::int64_t ms) { engine().clock().AdvanceMilliseconds(ms); }
};

TEST_F(DailyRewardTest, OpensByItselfOnlyOnceALevelWasPlayed) {
    Home();
    EXPECT_TRUE(chest().IsChestReady()) << "a fresh install can open the chest at once";
    EXPECT_FALSE(chest().panelGO->activeSelf()) << "but the panel waits for a first game";
    prefs().SetInt("FirstGamePlayed", 1);
    Home();
    EXPECT_TRUE(chest().panelGO->activeSelf());
    EXPECT_TRUE(highlighted(0));
    EXPECT_FALSE(ticked(0));
    EXPECT_TRUE(chest().chestButton->interactable);
    EXPECT_EQ(timer(), "Claim Now!");
}

TEST_F(DailyRewardTest, AClaimWaitsItsTimeCountingDown) {
    Home();
    // Shortened after the load and before the claim, so the countdown below runs on five seconds:
    // 1000 ms later 4 s remain.
    chest().msToWait = 5000;
    chest().ChectClick();
    EXPECT_FALSE(chest().chestButton->interactable);
    EXPECT_EQ(prefs().GetString("LastChestOpen", ""), std::to_string(kNoon));
    AdvanceMs(1000);
    StepFrames(1);
    EXPECT_EQ(timer(), "Next Reward\n0h 00m 04s");
    // Together with the first 1000 ms this makes 5001 ms, one past the wait.
    AdvanceMs(4001);
    StepFrames(1);
    EXPECT_TRUE(chest().chestButton->interactable);
    EXPECT_EQ(timer(), "Claim Now!");
}

TEST_F(DailyRewardTest, CountdownRoundsOnceAndCarriesIntoTheMinute) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Rounding comes before the split into parts: 3725.4 becomes 3725 = 3600 + 2 * 60 + 5, and
    // 59.6 becomes 60, which must show as one minute rather than as 60 seconds.
    const Case cases[] = {{3725.4f, "Next Reward\n1h 02m 05s"},
                          {59.6f, "Next Reward\n0h 01m 00s"},
                          {3599.7f, "Next Reward\n1h 00m 00s"},
                          {0.3f, "Next Reward\n0h 00m 00s"}};
    for (const auto& c : cases)
        EXPECT_EQ(DailyRewardManager::CountdownText(game().engine(), c.seconds), c.text) << c.seconds;
}

TEST_F(DailyRewardTest, AClaimTicksTheDaysSoFarAndGrantsItsDay) {
    const auto& days = game().content().economy.daily.days;
    int d = -1;  // the first cash day after day 0
    for (std::size_t k = 1; k < days.size(); ++k)
        if (days[k].rewardType == DailyRewardType::cash) {
            d = static_cast<int>(k);
            break;
        }
    ASSERT_GT(d, 0);
    // The day before d counts as the last one claimed, so the next claim is for d.
    prefs().SetInt("LatestDailyUnlock", d - 1);
    prefs().SetInt("Reward", 7);
    Home();
    chest().ChectClick();
    for (int k = 0; k <= d; ++k) EXPECT_TRUE(ticked(k)) << k;
    // Needs a day after d in the row: if the first cash day were the last one, at() would throw
    // here.
    EXPECT_FALSE(ticked(d + 1));
    EXPECT_TRUE(highlighted(d + 1));
    EXPECT_FALSE(highlighted(d));
    EXPECT_EQ(prefs().GetInt("LatestDailyUnlock", -9), d);
    EXPECT_EQ(prefs().GetInt("DailyRewardItem" + std::to_string(d), 0), 1);
    // Starting from 7 shows that the prize is added to the balance and does not replace it.
    EXPECT_EQ(prefs().GetInt("Reward", -1), 7 + days[static_cast<std::size_t>(d)].rewardAmount);
    StepFrames(1);
    EXPECT_FALSE(engine().FindByPath("HomeCanvas/DailyCoins")->children().empty()) << "the coins fly";
}

TEST_F(DailyRewardTest, SkinAndStarPrizesApplyAtOnce) {
    Home();
    // The prize is overwritten on the row's item and granted directly, so neither the chest's wait
    // nor its day count plays a part.
    auto& item = *chest().items.at(0);
    item.rewardType = DailyRewardType::skin;
    item.rewardAmount = 3;
    item.RewardGift();
    EXPECT_EQ(prefs().GetInt("ShopItemPurchased3", 0), 1);
    EXPECT_EQ(prefs().GetInt("LastSelectID", -1), 3);
    item.rewardType = DailyRewardType::stars;
    item.rewardAmount = 40;
    item.RewardGift();
    EXPECT_EQ(prefs().GetInt("Progression", -1), 40);
    // The pref holds 40 straight after the grant, but the label is read only after this time has
    // run.
    StepSeconds(0.6);
    EXPECT_EQ(chest().starSystem->valueText->text, "40/100") << "the star bar moves at once";
}

TEST_F(DailyRewardTest, TheClockMovedBackMakesTheChestReady) {
    // The last claim lies ten seconds ahead of the clock, as if the clock had been set back since.
    prefs().SetString("LastChestOpen", std::to_string(kNoon + 10 * platform::WallClock::kTicksPerSecond));
    Home();
    EXPECT_TRUE(chest().IsChestReady());
}

TEST_F(DailyRewardTest, TheRowStartsAgainAfterItsLastDay) {
    const int last = static_cast<int>(game().content().economy.daily.days.size()) - 1;
    prefs().SetInt("LatestDailyUnlock", last);
    Home();
    for (int k = 0; k <= last; ++k) EXPECT_TRUE(ticked(k));
    chest().ChectClick();
    // The claim after the last day wraps to day 0, and the ticks of the finished row are cleared
    // with it.
    EXPECT_EQ(prefs().GetInt("LatestDailyUnlock", -9), 0);
    EXPECT_TRUE(ticked(0));
    EXPECT_FALSE(ticked(1));
    EXPECT_TRUE(highlighted(1));
    // A stored day far past the row reads as its last day.
    prefs().SetInt("LatestDailyUnlock", 500);
    // No reload comes between the write and this call, so latestDay must read the pref afresh and
    // limit it to the row.
    EXPECT_EQ(chest().latestDay(), last);
}

TEST_F(DailyRewardTest, AClaimedChestStaysShutThroughARoundUntilItsWaitHasPassed) {
    prefs().SetInt("FirstGamePlayed", 1);
    Home();
    ASSERT_TRUE(chest().chestButton->Click());
    EXPECT_EQ(prefs().GetInt("LatestDailyUnlock", -9), 0);
    // Taken after the first claim, so whatever day 0 paid is already included and any later change
    // means a second payout.
    const int cash = prefs().GetInt("Reward", 0);
    const auto waitMs = static_cast<std::int64_t>(chest().msToWait);
    // The loop below moves the clock by 3 * 500 = 1500 ms, which has to stay short of the wait for
    // its checks to hold.
    ASSERT_GT(waitMs, 2000);
    // A round and back home, then the same scene again, with the wait not yet over.
    for (int visit = 0; visit < 3; ++visit) {
        SCOPED_TRACE("home visit " + std::to_string(visit));
        // Only the first visit passes through a round; the other two load the home scene twice in
        // a row.
        Load(visit == 0 ? kPlaySceneSmall : kHomeScene);
        StepFrames(30);
        Home();
        EXPECT_FALSE(chest().panelGO->activeSelf()) << "a chest still waiting does not open its panel";
        chest().panelGO->SetActive(true);  // the player opens it from the home screen
        StepFrames(1);
        EXPECT_FALSE(chest().chestButton->interactable);
        EXPECT_FALSE(chest().chestButton->Click());
        chest().ChectClick();  // nor does a call that bypasses the button open it
        EXPECT_EQ(prefs().GetInt("LatestDailyUnlock", -9), 0);
        EXPECT_EQ(prefs().GetInt("Reward", 0), cash);
        EXPECT_NE(timer(), "Claim Now!");
        AdvanceMs(500);
    }
    // A full wait on top of the 1500 ms already passed, so the chest is due whatever the
    // configured length.
    AdvanceMs(waitMs);
    StepFrames(1);
    EXPECT_EQ(timer(), "Claim Now!");
    EXPECT_TRUE(chest().chestButton->Click());
    EXPECT_EQ(prefs().GetInt("LatestDailyUnlock", -9), 1);
}

}  // namespace
}  // namespace game
