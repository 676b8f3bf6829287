// The level result flow: the level badge, the panels after a won and a failed round, and
// the exits that take the player home with the level index advanced or kept.
#include <string>

#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "arena/slimeCharacter.h"
#include "core/SaveKeys.h"
#include "economy/UnlockSystem.h"
#include "platform/ads/AdvertService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "round/GameManagerScript.h"
#include "round/GameMode.h"
#include "round/LevelManager.h"
#include "services/Monetization.h"

namespace game {
namespace {

using Mode = GameMode::PlayingModes;

// Plays rounds in the small scene to a win or a loss and follows the result panel until the player
// is home again, checking saved values, adverts, sounds and events on the way. StartRound brings
// the game to the point where play begins. TimerOver or PlayerDied then ends the round, and after
// a win the reward has to be claimed before Next appears. The saved values and GameMode carry over
// from one round to the next, so tests that play several rounds reset what the next one depends
// on. Advert readiness is forced beforehand, because it decides which way Next takes.
class ResultFlowTest : public testing::GameFixture {
protected:
    slimeCharacter& player() { return *slimeCharacter::Player; }
    GameManagerScript& results() { return *GameManagerScript::i; }

    void StartRound(Mode mode = Mode::Classical) {
        // Classical is not selected here: the round simply takes the mode GameMode already has.
        // After a round in another mode, a test must select Classical itself before it starts a
        // Classical round.
        if (mode != Mode::Classical) {
            Load(kHomeScene);
            StepFrames(1);
            GameMode::i->SelectMode(mode);
        }
        Load(kPlaySceneSmall);
        // The wait gives up after a limit, so the assertion below it tells a started round from a
        // countdown that never ended.
        StepUntil([&] { return player().IsGameStarted; });
        ASSERT_TRUE(player().IsGameStarted);
        player().EnemyParent->SetActive(false);  // nobody eats the player while the panel comes up
    }
    // An empty reference counts as not shown, and so does an active button under an inactive
    // parent.
    static bool Shown(const platform::Ref<platform::Button>& b) { return b && b->object().activeInHierarchy(); }
    bool PanelShown() { return results().LevelCompletePanal->activeInHierarchy(); }
    // Presses a button and runs until the home scene is loaded.
    void PressAndGoHome(platform::Button& button) {
        // Click reports whether the button took the press, so a disabled button fails here instead
        // of running into the time limit.
        ASSERT_TRUE(button.Click());
        StepUntil([&] { return engine().scenes().activeBuildIndex() == kHomeScene; }, 3);
        ASSERT_EQ(engine().scenes().activeBuildIndex(), kHomeScene);
    }
    // Waits for the claim button of a won level and presses it.
    void Claim() {
        // Held by reference to the field, so a button assigned during the wait is still noticed.
        auto& claim = UnlockSystem::i->claimButton;
        StepUntil([&] { return Shown(claim); }, 5);
        ASSERT_TRUE(Shown(claim));
        ASSERT_TRUE(claim->Click());
    }
    void WinAndPressNext() {
        UnlockNowAdvertReady(false);  // Next then goes straight on
        player().TimerOver();
        // Next waits for the claim, so without this step the wait below would run out.
        Claim();
        StepUntil([&] { return Shown(results().NextButton); }, 5);
        ASSERT_TRUE(Shown(results().NextButton));
        PressAndGoHome(*results().NextButton);
    }
    int ActivityCount(const std::string& kind, const std::string& key, const std::string& value) {
        int n = 0;
        for (const auto& e : engine().activity().OfKind(kind))
            if (e.value(key, "") == value) ++n;
        return n;
    }
    void UnlockNowAdvertReady(bool ready) {
        engine().services().Get<platform::AdvertService>()->ForceReady(game().content().ads.ForPlacement(
                                                                           "UnlockNowSkinLC"),
                                                                       ready);
    }
    void ForceInterstitialReady() {
        // The tests count logged interstitials, and this makes one ready to be shown.
        engine().services().Get<platform::AdvertService>()->ForceReady(
            OrvaneSDK::Monetization::InterstitialAdUnit.get(), true);
    }
};

TEST_F(ResultFlowTest, NextAdvancesTheLevelIndexWithLoopingAndLoopNumber) {
    struct Case {
        const char* name;
        Mode mode;
        // The index starts at zero, and the badge adds the loops to it: index 4 with 2 loops reads
        // 4 + 1 + 2 = LEVEL 7.
        int levels, index, loops;
        int wantIndex, wantLoops;
        const char* badge;
    };
    // In Classical the index rises until the last level and then stays there while the loop number
    // grows: index 9 of 10 stays 9 and loops go from 0 to 1. Once loops are above zero, each
    // Classical win adds one, even when the index still moves. VS keeps the index and raises the
    // loops only if there were some already; Time changes neither.
    const Case cases[] = {
        {"classical moves on", Mode::Classical, 15, 2, 0, 3, 0, "LEVEL 3"},
        {"classical past the list loops the last level", Mode::Classical, 10, 9, 0, 9, 1, "LEVEL 10"},
        {"classical after looping counts loops too", Mode::Classical, 10, 9, 1, 9, 2, "LEVEL 11"},
        {"classical with loops moves on and counts", Mode::Classical, 15, 4, 2, 5, 3, "LEVEL 7"},
        {"versus keeps the index", Mode::VS, 15, 3, 0, 3, 0, "LEVEL 4"},
        {"versus after looping raises the number", Mode::VS, 15, 3, 2, 3, 3, "LEVEL 6"},
        {"time keeps the index", Mode::Time, 15, 3, 0, 3, 0, "LEVEL 4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values go in before the scene loads, since the badge is checked right after the
        // start.
        prefs().SetInt("CurrentLevel", c.index);
        prefs().SetInt("LoopNumber", c.loops);
        StartRound(c.mode);
        EXPECT_EQ(results().CurrentLevelTxt->text, c.badge);
        // The list is resized after the load and before Next is pressed, because its size decides
        // what counts as the last level: 10 levels make 9 the last index.
        results().levelManager->Levels.resize(static_cast<std::size_t>(c.levels));
        WinAndPressNext();
        EXPECT_EQ(prefs().GetInt("CurrentLevel", -1), c.wantIndex);
        EXPECT_EQ(prefs().GetInt("LoopNumber", -1), c.wantLoops);
        // The mode survives scene loads, and a later Classical case would otherwise run in this
        // one's mode.
        GameMode::i->SelectMode(Mode::Classical);
    }
}

TEST_F(ResultFlowTest, WinPanelMessageClaimBarButtonsAndTheWayHome) {
    // A starting balance other than zero shows that the claim adds to it: 5 + 200 = 205.
    prefs().SetInt("Reward", 5);
    ForceInterstitialReady();
    UnlockNowAdvertReady(false);
    StartRound();
    auto* badge = results().CurrentLevelObj.get();
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->activeSelf());  // hidden once play began
    for (auto* b : {results().NextButton.get(), results().RetryButton.get()}) EXPECT_FALSE(b->object().activeSelf());

    player().TotalPoints = 50;
    // Writing the points does not rank anyone by itself. The player must be first here for the
    // champion headline and the 200 coins.
    player().UpdateRank();
    player().TimerOver();
    const double ended = engine().time().time;
    for (const auto& hidden : results().toDisable) EXPECT_FALSE(hidden->activeSelf());
    for (const auto& c : results().Confetti) EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(PanelShown());

    StepUntil([&] { return PanelShown(); }, 5);
    // The panel comes a fixed wait after the end of the round; two frames are allowed for the
    // steps in which the change is noticed.
    EXPECT_NEAR(engine().time().time - ended, results().waitbeforePanalShow, 2 * kFrame);
    EXPECT_EQ(results().LevelCompleteMsg->text, results().LevelSucessMsg);
    EXPECT_FALSE(results().FailRewardRow->activeInHierarchy());  // a win has its own reward line
    EXPECT_EQ(results().LevelCompleteMsg->text, "You\nAre\nThe\nChampion");
    // The reward waits for its claim; Next waits for the bar.
    StepSeconds(3);
    EXPECT_FALSE(Shown(results().NextButton));
    EXPECT_EQ(UnlockSystem::i->AddedValueText->text, "+200");
    EXPECT_EQ(prefs().GetInt("Reward", 0), 5);
    Claim();
    const double claimed = engine().time().time;
    StepUntil([&] { return Shown(results().NextButton); }, 8);
    ASSERT_TRUE(Shown(results().NextButton));
    // Coins (at most 0.95 s), 0.5 s, the bar (0.1 + 1.2 s), then the buttons' delay.
    EXPECT_GE(engine().time().time - claimed, 1.8 + results().waitbeforePanalShow);
    EXPECT_FALSE(Shown(results().RetryButton));
    EXPECT_FALSE(results().allUnlockedAtShow());  // the bar filled towards a skin: the offer applies
    EXPECT_EQ(prefs().GetInt("Reward", 0), 205);  // rank 1 pays 200
    EXPECT_EQ(ActivityCount("sound.play", "name", "WinSfx"), 1);
    EXPECT_EQ(ActivityCount("sound.play", "name", "Completed"), 1);
    // The decline button appears later than Next, so it gets time of its own.
    StepSeconds(0.8);
    EXPECT_TRUE(results().noThanksBtnLC_Ext->activeSelf());

    auto& next = *results().NextButton;
    ASSERT_TRUE(next.Click());
    // The first press disables the button at once, before its animation has finished, which is
    // what keeps a double tap from advancing twice.
    EXPECT_FALSE(next.interactable);
    EXPECT_FALSE(next.Click());  // a second press does nothing
    StepSeconds(0.3);
    EXPECT_EQ(engine().scenes().activeBuildIndex(), kPlaySceneSmall);  // the press animation plays first
    // No unlock-now advert is ready, so the press goes on without the skin.
    StepUntil([&] { return engine().scenes().activeBuildIndex() == kHomeScene; }, 3);
    EXPECT_EQ(engine().scenes().activeBuildIndex(), kHomeScene);
    EXPECT_EQ(ActivityCount("interstitial.show", "placement", "NextBtn"), 1);
    EXPECT_EQ(prefs().GetInt("Reward", 0), 205);  // paid once, by the claim
}

TEST_F(ResultFlowTest, CompletionFeedsProgressionAndReportsByMode) {
    // A completed round adds 20 whatever its mode: 30 becomes 50 here, and the Time and VS rounds
    // below bring it to 90.
    prefs().SetInt("Progression", 30);
    StartRound();
    EXPECT_EQ(prefs().GetInt("FirstGamePlayed", 0), 1);  // a Classical play scene counts at start
    player().TimerOver();
    EXPECT_EQ(prefs().GetInt("Progression", 0), 50);
    auto* analytics = engine().services().Get<platform::AnalyticsService>();
    ASSERT_NE(analytics, nullptr);
    int finished = 0;
    for (const auto& r : analytics->reports())
        if (r.value("type", "") == "level_finished") {
            ++finished;
            EXPECT_TRUE(r["fields"]["completed"].get<bool>());
            EXPECT_EQ(r["fields"]["level"].get<std::string>(), "1");
            EXPECT_FLOAT_EQ(r["fields"]["score"].get<float>(), 1.f);
        }
    // The expectations inside the loop would pass unnoticed if no report matched, so the count is
    // checked as well.
    EXPECT_EQ(finished, 1);

    for (const auto& [mode, event] :
         {std::pair{Mode::Time, "TimeMode_Completed1"}, std::pair{Mode::VS, "VS_Completed1"}}) {
        SCOPED_TRACE(event);
        // The Classical round has already set this to 1. Cleared, it shows that Time and VS leave
        // it alone at the start and set it on completion.
        prefs().SetInt("FirstGamePlayed", 0);
        StartRound(mode);
        EXPECT_EQ(prefs().GetInt("FirstGamePlayed", 0), 0);
        player().TimerOver();
        EXPECT_EQ(EventCount(event), 1);
        EXPECT_EQ(prefs().GetInt("FirstGamePlayed", 0), 1);
        GameMode::i->SelectMode(Mode::Classical);
    }
    EXPECT_EQ(prefs().GetInt("Progression", 0), 90);
}

TEST_F(ResultFlowTest, FailureShowsOnlyRetryWithThePanelAndRetryKeepsTheIndex) {
    prefs().SetInt("CurrentLevel", 4);
    prefs().SetInt("LoopNumber", 1);
    prefs().SetInt("Progression", 10);
    ForceInterstitialReady();
    StartRound();
    player().PlayerDied();
    const double failed = engine().time().time;
    EXPECT_FALSE(PanelShown());
    StepUntil([&] { return PanelShown(); }, 5);
    EXPECT_NEAR(engine().time().time - failed, results().waitbeforePanalShow, 2 * kFrame);
    // Retry comes together with the panel, unlike Next, which waits for the claim and the bar.
    EXPECT_TRUE(Shown(results().RetryButton));
    EXPECT_EQ(results().LevelCompleteMsg->text, "You Died!");
    // The reward line says what the lost round paid: nothing.
    ASSERT_TRUE(results().FailRewardRow);
    EXPECT_TRUE(results().FailRewardRow->activeInHierarchy());
    EXPECT_EQ(results().FailRewardRow->child(1)->GetComponent<platform::Text>()->text, "+0");
    // More time after the panel, in which a late Next button or confetti would show up.
    StepSeconds(2);
    EXPECT_FALSE(Shown(results().NextButton));
    for (const auto& c : results().Confetti) EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(prefs().GetInt("Progression", 0), 10);

    PressAndGoHome(*results().RetryButton);
    // Retry leaves both values as they were, so the same level is played again with the same
    // number.
    EXPECT_EQ(prefs().GetInt("CurrentLevel", -1), 4);
    EXPECT_EQ(prefs().GetInt("LoopNumber", -1), 1);
    EXPECT_EQ(ActivityCount("interstitial.show", "placement", "RetryInt"), 1);
    EXPECT_EQ(prefs().GetInt("Reward", 0), 0);
}

// Only a Classical round marks the first game played; a VS round plays its whole failure
// (panel and Retry) without touching it.
TEST_F(ResultFlowTest, FailureOutsideClassicalLeavesFirstGamePlayedAlone) {
    // Classical has to come first, because StartRound would not switch back to it after VS. It
    // sets the mark when play starts, so the loss has no part in the 1.
    for (const auto& [mode, marked] : {std::pair{Mode::Classical, 1}, std::pair{Mode::VS, 0}}) {
        SCOPED_TRACE(static_cast<int>(mode));
        prefs().SetInt("FirstGamePlayed", 0);
        StartRound(mode);
        player().PlayerDied();
        StepUntil([&] { return PanelShown(); }, 5);
        ASSERT_TRUE(Shown(results().RetryButton)) << "the failure ran to its panel";
        EXPECT_EQ(prefs().GetInt("FirstGamePlayed", 0), marked);
    }
}

TEST_F(ResultFlowTest, AutoChangeLevelSkipsThePanelButKeepsTheCelebration) {
    prefs().SetInt("CurrentLevel", 1);
    UnlockNowAdvertReady(false);
    StartRound();
    // Set after the start, because the flag belongs to the result screen of the loaded scene, and
    // before TimerOver, which acts on it.
    results().AutoChangeLevel = true;
    player().TimerOver();
    for (const auto& c : results().Confetti) EXPECT_TRUE(c->activeSelf());
    EXPECT_EQ(ActivityCount("sound.play", "name", "WinSfx"), 1);
    // Nobody claims or presses anything here, yet the level index still moves from 1 to 2.
    StepUntil([&] { return engine().scenes().activeBuildIndex() == kHomeScene; }, 3);
    EXPECT_EQ(engine().scenes().activeBuildIndex(), kHomeScene);
    EXPECT_EQ(prefs().GetInt("CurrentLevel", -1), 2);
}

TEST_F(ResultFlowTest, AutoChangeLevelTakesTheUnlockNowWay) {
    UnlockNowAdvertReady(true);
    StartRound();
    results().AutoChangeLevel = true;
    player().TimerOver();
    // Long enough for the automatic press to ask for the video, but not for the video to finish;
    // the second wait covers that.
    StepSeconds(0.6);
    // Nothing computed "all unlocked" yet, so the press offers the skin for a video.
    EXPECT_EQ(ActivityCount("ad.show", "placement", "UnlockNowSkinLC"), 1);
    // The way through Next is taken although the button itself never came up.
    EXPECT_FALSE(Shown(results().NextButton));
    StepSeconds(1.2);
    EXPECT_EQ(EventCount("UnlockNowSkinLCRV_Purchased"), 1);
    EXPECT_TRUE(results().panelUnlockNow->activeSelf());
}

}  // namespace
}  // namespace game
