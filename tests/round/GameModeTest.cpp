// The playing modes: scene preparation, the eaten share of the Time mode and its best.
#include <vector>

#include <gtest/gtest.h>

#include "arena/slimeCharacter.h"
#include "game/GameFixture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Text.h"
#include "round/GameMode.h"
#include "round/LevelManageLogic.h"

namespace game {
namespace {

using Mode = GameMode::PlayingModes;

// Drives the shared GameMode through the home and play scenes and checks three things: what a mode
// does to a scene, how the eaten share is worked out, and when a best is stored. Some tests select
// the mode at home and then load a round, so the choice has to survive the scene change; others
// load a round first and write the counters themselves to get round percentages. The accessors
// read GameMode::i and slimeCharacter::Player anew at each call, so they follow scene loads.
class GameModeTest : public testing::GameFixture {
protected:
    GameMode& mode() { return *GameMode::i; }
    slimeCharacter& player() { return *slimeCharacter::Player; }
};

TEST_F(GameModeTest, TimeHidesTheBotsAndTheLeaderboardForGood) {
    Load(kPlaySceneSmall);
    StepPastCountdown();
    auto* bots = player().EnemyParent.get();
    auto* board = player().leaderboardObject();
    ASSERT_TRUE(bots && board);
    EXPECT_TRUE(board->activeSelf());
    mode().SelectMode(Mode::Time);
    EXPECT_FALSE(bots->activeSelf());
    EXPECT_FALSE(board->activeSelf());
    // Leaving Time must not bring the hidden objects back, whether for Classical or for VS.
    mode().SelectMode(Mode::Classical);
    mode().SelectMode(Mode::VS);
    EXPECT_FALSE(bots->activeSelf());
    EXPECT_FALSE(board->activeSelf());
    EXPECT_EQ(mode()._playingMode, Mode::VS);
}

TEST_F(GameModeTest, ModeCarriesIntoTheNextSceneAndPreparesIt) {
    Load(kHomeScene);
    StepFrames(1);
    mode().SelectMode(Mode::Time);
    Load(kPlaySceneSmall);
    StepFrames(1);
    EXPECT_EQ(mode()._playingMode, Mode::Time);
    // Checked after one frame, while the countdown still runs; the checks after the countdown
    // catch a start of play that would show things again.
    EXPECT_FALSE(player().EnemyParent->activeSelf());
    EXPECT_TRUE(mode().LivePercentageText->object().activeSelf());
    StepPastCountdown();
    EXPECT_EQ(EventCount("TimeMode_Started1"), 0);  // that one is sent by the home screen's play
    EXPECT_FALSE(player().KillsText->object().parent()->activeSelf());
    EXPECT_FALSE(player().leaderboardObject()->activeSelf());
}

// The share of the Time mode is out of the points the city holds: a player who eats every prop,
// building, car and walker of either city has eaten exactly all of it.
TEST_F(GameModeTest, EatingTheWholeCityReadsOneHundredPercent) {
    for (int scene : {kPlaySceneSmall, kPlaySceneLarge}) {
        SCOPED_TRACE(scene);
        Load(kHomeScene);
        StepFrames(1);
        mode().SelectMode(Mode::Time);
        Load(scene);
        StepPastCountdown();
        ASSERT_TRUE(player().playerStartedPlaying);
        EXPECT_EQ(mode().TotalEatenByPlayer, 0);
        auto& p = player();
        p.transform().setLocalScale(platform::Vec3(500));  // everything fits
        std::vector<platform::BoxCollider*> things;
        // The two tags together must cover exactly what TotalSwallowables counts, or the final
        // equality fails. Things without a box collider are skipped.
        for (const char* tag : {"Obs", "Car"})
            for (auto* thing : engine().FindObjectsWithTag(tag))
                if (auto* box = thing->GetComponent<platform::BoxCollider>()) things.push_back(box);
        // Without this guard an empty list would skip the loop and its checks.
        ASSERT_GT(things.size(), 100u);
        for (std::size_t k = 0; k < things.size(); ++k) {
            p.OnTriggerBegin(*things[k]);
            // True once all but the last thing is eaten: with 101 things, at k = 99. The addition
            // avoids the wrap that size() - 2 would have on a shorter list. The text check catches
            // rounding, since 99.996 printed with two decimals would already read 100.00%.
            if (k + 2 == things.size()) {
                EXPECT_LT(mode().CalculateEatenPercentage(), 100.f);  // all but one is not all
                EXPECT_NE(mode().LivePercentageText->text, "100.00%");
            }
        }
        EXPECT_EQ(mode().TotalEatenByPlayer, mode().TotalSwallowables);
        EXPECT_EQ(mode().LivePercentageText->text, "100.00%");
    }
}

TEST_F(GameModeTest, PercentagesAndResultTexts) {
    Load(kPlaySceneSmall);
    StepFrames(1);
    mode().TotalSwallowables = 200;
    mode().TotalEatenByPlayer = 25;
    // Writing the field instead of calling SelectMode leaves the counters and labels as set up
    // here. 25 of 200 gives 12.5 %.
    mode()._playingMode = Mode::Time;
    mode().showLiveEatenPercent();
    EXPECT_EQ(mode().LivePercentageText->text, "12.50%");
    // A gain is measured against the whole, not the remainder: 5 of 200 is 2.5 %, whatever was
    // eaten before.
    EXPECT_FLOAT_EQ(mode().CalculateAddedPercent(5), 2.5f);

    mode().GameModeResult();
    EXPECT_EQ(mode().EndScreenPercentageText->text, "You have Eaten \n12.50%");
    EXPECT_TRUE(mode().EndScreenPercentageText->object().activeSelf());
    EXPECT_FALSE(mode().LivePercentageText->object().activeSelf());
    EXPECT_FLOAT_EQ(prefs().GetFloat("BestPercent", 0), 12.5f);
    EXPECT_EQ(player().ScoreResultText->text, "New Best: 12.50%");
}

TEST_F(GameModeTest, ANewBestIsShownOnlyByTheRoundThatSetIt) {
    // Exactly the share of the first result below, 25 of 200, so equalling the best does not count
    // as a new one.
    prefs().SetFloat("BestPercent", 12.5f);
    Load(kPlaySceneSmall);
    StepFrames(1);
    mode().TotalSwallowables = 200;
    mode().TotalEatenByPlayer = 25;
    mode()._playingMode = Mode::Time;
    mode().TimerModeResult();
    EXPECT_FALSE(mode().bestAchived());
    EXPECT_EQ(player().ScoreResultText->text, "Best: 12.50%");

    mode().TotalEatenByPlayer = 30;  // 15 %: a new best for this round only
    mode().TimerModeResult();
    EXPECT_TRUE(mode().bestAchived());
    EXPECT_EQ(player().ScoreResultText->text, "New Best: 15.00%");
    mode().TotalEatenByPlayer = 2;  // a later, weaker round shows the stored best
    mode().TimerModeResult();
    EXPECT_FALSE(mode().bestAchived());
    EXPECT_EQ(player().ScoreResultText->text, "Best: 15.00%");
    EXPECT_FLOAT_EQ(prefs().GetFloat("BestPercent", 0), 15.f);
}

TEST_F(GameModeTest, EachTimeRoundCountsItsOwnShare) {
    Load(kHomeScene);
    StepFrames(1);
    mode().SelectMode(Mode::Time);
    // A leftover from an earlier round. GameMode outlives the scene load, so the count goes back
    // to 0 only if the new round resets it.
    mode().TotalEatenByPlayer = 40;
    Load(kPlaySceneSmall);
    StepPastCountdown();
    EXPECT_EQ(mode().TotalEatenByPlayer, 0);
}

TEST_F(GameModeTest, ALaterCopyDestroysItselfAndChangesNothing) {
    Load(kHomeScene);
    StepFrames(1);
    GameMode* first = GameMode::i;
    mode().SelectMode(Mode::VS);
    auto& copyObject = engine().CreateObject("AnotherGameMode");
    engine().BeginConstruction();
    auto* copy = copyObject.AddComponent<GameMode>();
    // The copy gets a mode different from the first one's VS, so a value leaking from it would
    // show in the check below.
    copy->_playingMode = Mode::Time;
    engine().EndConstruction();
    StepFrames(1);
    EXPECT_EQ(GameMode::i, first);
    EXPECT_EQ(mode()._playingMode, Mode::VS);
    EXPECT_EQ(engine().Find("AnotherGameMode"), nullptr);
}

}  // namespace
}  // namespace game
