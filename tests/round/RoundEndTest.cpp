// Duels, death, ranking, the round timer with its extra-time offer, and the round's result
// texts, in the shipped play scene.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "arena/slimeCharacter.h"
#include "core/SaveKeys.h"
#include "economy/UnlockSystem.h"
#include "platform/ads/AdvertService.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "round/GameManagerScript.h"
#include "round/GameMode.h"
#include "services/AdUnitIDManager.h"
#include "services/Monetization.h"

namespace game {
namespace {

using Mode = GameMode::PlayingModes;
using platform::Vec3;

// Covers how a round is decided in the play scene: who eats whom, how slimes are ranked, when the
// clock runs out and what the result pays and says. StartRound runs the countdown and removes the
// halftime offer and the protection of the first levels, so the tests that need either set the
// scene up themselves. Duels are set up with Size and delivered with Touch, outside a frame, where
// a destroyed slime is gone at once; a Ref is therefore kept on a slime that may die. Timer tests
// send the bots away first and set advert readiness before time runs out, because it decides
// whether extra time is offered.
class RoundEndTest : public testing::GameFixture {
protected:
    slimeCharacter& player() { return *slimeCharacter::Player; }

    // Loads the small play scene in the given mode and runs the countdown until play begins.
    void StartRound(Mode mode = Mode::Classical, int incrTime = -1) {
        // Classical is not selected here, so a round started without a mode takes the one GameMode
        // already has.
        if (mode != Mode::Classical) {
            Load(kHomeScene);
            StepFrames(1);
            GameMode::i->SelectMode(mode);
        }
        Load(kPlaySceneSmall);
        StepFrames(1);
        // A negative value keeps the length the scene ships with. The change goes in after the
        // load, when the player exists, and before play begins.
        if (incrTime >= 0) player().IncrTime = incrTime;
        // The halftime offer all but freezes the round until it is answered; it has tests of
        // its own, and these runs of the timer go on without it.
        player().halftimePanel = nullptr;
        StepUntil([&] { return player().IsGameStarted; });
        ASSERT_TRUE(player().IsGameStarted);
        player().alwaysWin = false;  // the first levels hold bots back; duels here are fair
    }
    std::vector<slimeCharacter*> bots() {
        // Built anew at each call from the player's list, so an index can mean another bot after a
        // death. The plain pointers are valid only while their bots live.
        std::vector<slimeCharacter*> out;
        for (const auto& ref : player().slimeCharacters)
            if (ref && ref->isEnemy) out.push_back(ref.get());
        return out;
    }
    static void Size(slimeCharacter& s, float scale, int points = 0) {
        // Scale and target are set together, so growth towards an older target cannot alter the
        // size a test asked for.
        s.transform().setLocalScale(Vec3(scale));
        s.targetScale = scale;
        s.TotalPoints = points;
    }
    // A contact reaches both slimes, as the physics step delivers it. Outside a frame a
    // destroyed slime goes at once, so the second half runs only while both are there.
    static void Touch(slimeCharacter& a, slimeCharacter& b) {
        // The plain references would dangle after the first half if one slime was eaten; these
        // turn empty instead.
        platform::Ref<slimeCharacter> ra = &a, rb = &b;
        a.OnTriggerBegin(*b.object().GetComponent<platform::SphereCollider>());
        if (ra && rb) b.OnTriggerBegin(*a.object().GetComponent<platform::SphereCollider>());
    }

    platform::AdvertService& ads() { return *engine().services().Get<platform::AdvertService>(); }
    std::string timeUnit() { return AdUnitIDManager::Instance->TimeIncreaseRV; }
    // Big frames to reach the end of a 90 s round quickly.
    void FastForwardUntil(const std::function<bool()>& condition, double limit) {
        // The limit is in game time, and reaching it is not reported, so callers check the
        // condition again where it matters.
        const double start = engine().time().time;
        while (!condition() && engine().time().time - start < limit) game().Step(1, 0.1f);
    }
    int ActivityCount(const std::string& kind, const std::string& key, const std::string& value) {
        int n = 0;
        for (const auto& e : engine().activity().OfKind(kind))
            if (e.value(key, "") == value) ++n;
        return n;
    }
    platform::Text& timer() { return *player().TimerText; }
    // For the long runs of the timer: the bots leave, so nobody eats the player meanwhile.
    void SendBotsAway() { player().EnemyParent->SetActive(false); }
};

// --- duels ------------------------------------------------------------------------------------

TEST_F(RoundEndTest, DuelRuleBySizeAndTheVersusPointsException) {
    StartRound();
    struct Case {
        const char* name;
        Mode mode;
        float bigScale, smallScale;
        int bigPoints, smallPoints;
        enum { SmallDies, BigDies, NoneDies } outcome;
    };
    // Being bigger is not enough: 2 against 1.7 eats, while 1.75 against 1.5 passes. In VS the
    // points are compared first, so 3.0 with 10 points dies to 1.0 with 12, and size decides only
    // when the points are equal.
    const Case cases[] = {
        {"2 eats 1.7", Mode::Classical, 2.f, 1.7f, 0, 0, Case::SmallDies},
        {"1.75 and 1.5 pass", Mode::Classical, 1.75f, 1.5f, 0, 0, Case::NoneDies},
        {"VS: fewer points dies", Mode::VS, 3.f, 1.f, 10, 12, Case::BigDies},
        {"VS: a tie lets size win", Mode::VS, 3.f, 1.f, 12, 12, Case::SmallDies},
    };
    auto all = bots();
    // Each case uses up two bots of its own, so no case inherits sizes or kills from the one
    // before: four cases need eight.
    ASSERT_GE(all.size(), 2 * std::size(cases));
    std::size_t next = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameMode::i->_playingMode = c.mode;
        slimeCharacter& big = *all[next++];
        slimeCharacter& small = *all[next++];
        Size(big, c.bigScale, c.bigPoints);
        Size(small, c.smallScale, c.smallPoints);
        // Read before the contact, because in one of the cases this slime is destroyed by it.
        const float step = big.SlimeScaleValue;
        platform::Ref<slimeCharacter> bigRef = &big, smallRef = &small;
        Touch(big, small);
        EXPECT_EQ(!smallRef, c.outcome == Case::SmallDies);
        EXPECT_EQ(!bigRef, c.outcome == Case::BigDies);
        if (auto* b = bigRef.get()) {
            // The eater grows by its own step, whatever the size of what it ate.
            const bool ate = c.outcome == Case::SmallDies;
            EXPECT_FLOAT_EQ(b->targetScale, ate ? c.bigScale + step : c.bigScale);
            EXPECT_EQ(b->TotalKill, ate ? 1 : 0);
        }
        if (auto* s = smallRef.get()) {
            // This holds even for the survivor of the VS points case, which stays at 1.0 and is
            // credited with no kill.
            EXPECT_FLOAT_EQ(s->targetScale, c.smallScale);  // the smaller never gains
            EXPECT_EQ(s->TotalKill, 0);
        }
    }
    // Bots dying to each other does not end the player's round.
    EXPECT_FALSE(player().IsGameOver);
}

TEST_F(RoundEndTest, PlayerKillCountsShowsAndRaisesTheKillEvent) {
    StartRound();
    int raised = 0;
    // The handler refers to a local counter, and the signal does not belong to this test, so the
    // connection is closed further down before the counter goes out of scope.
    platform::Connection counting = slimeCharacter::OnKilledOther->Connect([&] { ++raised; });
    slimeCharacter& bot = *bots().front();
    Size(player(), 2.f);
    Size(bot, 1.f);
    platform::Ref<slimeCharacter> botRef = &bot;
    Touch(player(), bot);
    EXPECT_FALSE(botRef);
    EXPECT_EQ(player().TotalKill, 1);
    EXPECT_EQ(player().KillsText->text, "Kills : 1");
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(ActivityCount("sound.play", "name", "Death"), 1);

    // A bot's kill is not the player's.
    slimeCharacter& a = *bots()[1];
    slimeCharacter& b = *bots()[2];
    Size(a, 3.f);
    Size(b, 1.f);
    Touch(a, b);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(player().KillsText->text, "Kills : 1");

    counting.Disconnect();
    Size(player(), 5.f);
    Size(a, 1.f);
    // The player makes another kill here, and the counter staying at 1 shows that the
    // disconnection worked.
    Touch(player(), a);
    EXPECT_EQ(raised, 1);
}

TEST_F(RoundEndTest, OverlappingSlimesDuelThroughThePhysicsStep) {
    StartRound();
    platform::Ref<slimeCharacter> bot = bots().front();
    platform::Ref<slimeCharacter> me = &player();
    Size(*bot, 4.f);
    Size(player(), 1.f);
    // The same position guarantees an overlap; from here the engine has to report the contact,
    // with no call to Touch.
    bot->transform().setPosition(player().transform().position());
    StepUntil([&] { return !me; }, 1);
    EXPECT_FALSE(me);
    ASSERT_TRUE(bot);
    EXPECT_EQ(bot->TotalKill, 1);
}

// The shipped slimes start close enough in size that a bot meeting a player who has not
// eaten yet cannot eat it: on the first levels, where bots are held back, nothing else would.
TEST_F(RoundEndTest, ABotMeetingAnUntouchedPlayerAtTheStartPassesHarmlessly) {
    // StartRound is not used because it switches alwaysWin off, and this test needs the protected
    // start as shipped.
    Load(kPlaySceneSmall);
    player().halftimePanel = nullptr;
    StepUntil([&] { return player().IsGameStarted; });
    ASSERT_TRUE(player().alwaysWin);
    ASSERT_TRUE(player().playerStartedPlaying);
    auto all = bots();
    ASSERT_FALSE(all.empty());
    platform::Ref<slimeCharacter> me = &player();
    for (auto* bot : all) {
        Touch(*bot, *me);
        // Must stop the test on failure, since the next turn of the loop would use the player's
        // slime again.
        ASSERT_TRUE(me) << bot->PlayerName << " ate the player";
    }
    EXPECT_FALSE(me->IsGameOver);
    // Nobody was eaten in the other direction either.
    EXPECT_EQ(bots().size(), all.size());
}

TEST_F(RoundEndTest, NoDuelsBeforePlayOrAfterTheRoundEnds) {
    Load(kPlaySceneSmall);
    StepFrames(1);
    platform::Ref<slimeCharacter> bot = bots().front();
    // A gap of 3 to 1 would certainly end in a meal during play, so only the state of the round
    // can prevent it.
    Size(player(), 3.f);
    Size(*bot, 1.f);
    Touch(player(), *bot);  // still counting down
    EXPECT_TRUE(bot);
    StepUntil([&] { return player().IsGameStarted; });
    Size(player(), 3.f);
    Size(*bot, 1.f);
    // Just the flag is set, without TimerOver, so the check rests on the flag alone.
    player().IsGameOver = true;
    Touch(player(), *bot);
    EXPECT_TRUE(bot);
}

TEST_F(RoundEndTest, DeathLeavesTheRoundAtOnceAndTheBurstLivesTenSeconds) {
    StartRound();
    slimeCharacter& bot = *bots().front();
    const std::size_t before = player().slimeCharacters.size();
    // Taken before the death, since the slime that holds the reference is destroyed by it.
    platform::Ref<platform::ParticleSystem> burst = bot.DeathParticle;
    platform::Ref<slimeCharacter> botRef = &bot;
    bot.Death();
    EXPECT_FALSE(botRef);
    EXPECT_EQ(player().slimeCharacters.size(), before - 1);
    ASSERT_TRUE(burst);
    // The burst has been detached; as a child of the slime it would have vanished with it.
    EXPECT_EQ(burst->object().parent(), nullptr);
    EXPECT_TRUE(burst->isPlaying());
    // The two waits bracket the ten seconds: still there at 9.8 s, gone by 10.1 s.
    StepSeconds(9.8);
    EXPECT_TRUE(burst);
    StepSeconds(0.3);
    EXPECT_FALSE(burst);
}

TEST_F(RoundEndTest, VersusEndsAsAWinWhenTheLastBotDies) {
    StartRound(Mode::VS);
    auto all = bots();
    ASSERT_FALSE(all.empty());
    // Kills all but the last bot. The addition on the left avoids the wrap that size() - 1 would
    // have on an empty list.
    for (std::size_t n = 0; n + 1 < all.size(); ++n) all[n]->Death();
    EXPECT_FALSE(player().IsGameOver);
    all.back()->Death();
    EXPECT_TRUE(player().IsGameOver);
    EXPECT_EQ(player().Rank, 1);
    EXPECT_EQ(EventCount("TimerOver1"), 1);
    EXPECT_EQ(EventCount("VS_Completed1"), 1);
    EXPECT_FALSE(player().ScoreResultText->object().activeSelf());  // VS shows no score line
}

// The slime tells the round of its end through signals; only the result screen the game
// reaches as GameManagerScript::i follows, as when the slime called that one itself.
TEST_F(RoundEndTest, OnlyTheResultScreenTheGameReachesFollowsTheRoundsEnd) {
    StartRound();
    // Remembered before the spare is created, because creating it moves GameManagerScript::i to
    // the new copy.
    GameManagerScript* scenes = GameManagerScript::i.get();
    auto* spare = engine().CreateObject("SpareResults").AddComponent<GameManagerScript>();
    // The latest copy takes the slot as it is created; point it back at the scene's own, so
    // the spare is one the game does not reach.
    ASSERT_EQ(GameManagerScript::i.get(), spare);
    GameManagerScript::i = scenes;
    player().TimerOver();
    EXPECT_TRUE(GameManagerScript::i->levelEnded());
    EXPECT_FALSE(spare->levelEnded());
    EXPECT_TRUE(spare->LevelSucessMsg.empty());  // nor does it take the won panel's words
}

TEST_F(RoundEndTest, VersusPlayerEatenFailsAndNoWinFollows) {
    StartRound(Mode::VS);
    auto all = bots();
    for (std::size_t n = 1; n < all.size(); ++n) all[n]->Death();
    slimeCharacter& last = *all.front();
    // Equal points make size decide, so the bot with 3.0 eats the player with 1.0.
    Size(last, 3.f, 5);
    Size(player(), 1.f, 5);
    Touch(last, player());
    EXPECT_FALSE(slimeCharacter::Player);  // eaten: gone at once outside a frame
    EXPECT_EQ(EventCount("VS_Failed1"), 1);
    // This would be the win of a VS round if the player were still in it; the checks below make
    // sure that the failure stands.
    last.Death();
    StepFrames(2);
    EXPECT_EQ(EventCount("TimerOver1"), 0);
    EXPECT_EQ(EventCount("VS_Completed1"), 0);
    // The round goes on without the player's slime until the failure panel offers a retry.
    auto& retry = *GameManagerScript::i->RetryButton;
    StepUntil([&] { return retry.object().activeInHierarchy(); }, 5);
    EXPECT_TRUE(retry.object().activeInHierarchy());
    EXPECT_FALSE(GameManagerScript::i->NextButton->object().activeInHierarchy());
}

// --- ranking ----------------------------------------------------------------------------------

TEST_F(RoundEndTest, RankByPointsTiesKeepStartOrderAndTheLeaderWearsTheCrown) {
    StartRound();
    auto all = bots();
    ASSERT_GE(all.size(), 3u);
    // Clears points the bots may have picked up, so the ranks depend on the values set here alone.
    for (auto* b : all) b->TotalPoints = 0;
    player().TotalPoints = 7;
    all[0]->TotalPoints = 9;
    all[1]->TotalPoints = 7;  // started after the player: ranks below it
    player().UpdateRank();
    EXPECT_EQ(all[0]->Rank, 1);
    EXPECT_EQ(player().Rank, 2);
    // Equal points still give separate ranks: 9, 7 and 7 become 1, 2 and 3.
    EXPECT_EQ(all[1]->Rank, 3);
    EXPECT_TRUE(all[0]->CrownObj->activeSelf());
    EXPECT_FALSE(player().CrownObj->activeSelf());
    EXPECT_FALSE(all[1]->CrownObj->activeSelf());

    player().TotalPoints = 10;
    // One call on the player ranks the others too, so the crown leaves its former wearer in the
    // same call.
    player().UpdateRank();
    EXPECT_TRUE(player().CrownObj->activeSelf());
    EXPECT_FALSE(all[0]->CrownObj->activeSelf());

    GameMode::i->_playingMode = Mode::Time;
    player().UpdateRank();
    EXPECT_EQ(player().Rank, 1);
    // The player still ranks first, but in Time the crown is not worn.
    EXPECT_FALSE(player().CrownObj->activeSelf());
}

// --- the round timer --------------------------------------------------------------------------

TEST_F(RoundEndTest, ClassicalTimerRemindersHalftimeAndTheEnd) {
    StartRound();
    SendBotsAway();
    // With no video to offer, the round ends without the extra-time panel.
    ads().ForceReady(timeUnit(), false);
    auto& halftime = engine().CreateObject("HalftimeStandIn");
    halftime.SetActive(false);
    // StartRound cleared this field. An empty object in its place shows when the panel is opened
    // without slowing the clock that this test measures.
    player().halftimePanel = &halftime;
    auto* reminders = player().PointParent.get();
    ASSERT_NE(reminders, nullptr);
    EXPECT_EQ(timer().text, "01:30");

    const double start = engine().time().time;
    // Waits for a clock reading, then checks when it came and that the newest reminder, the last
    // child, carries the right number. The reminder appears when the clock reads one second more
    // than its number.
    auto reminderAt = [&](const char* shown, const char* number, double expected) {
        SCOPED_TRACE(shown);
        StepUntil([&] { return timer().text == shown; }, 100);
        EXPECT_NEAR(engine().time().time - start, expected, 2 * kFrame);
        ASSERT_FALSE(reminders->children().empty());
        auto* label = reminders->children().back()->child(2)->GetComponent<platform::Text>();
        EXPECT_EQ(label->text, number);
    };
    // 90 - 29 = 61 seconds are left, hence 01:01 for the reminder of 60; the ones for 30 and 10
    // follow at 59 and 79 seconds.
    reminderAt("01:01", "60", 29);
    StepUntil([&] { return timer().text == "00:46"; }, 100);
    EXPECT_TRUE(halftime.activeSelf());
    reminderAt("00:31", "30", 59);
    reminderAt("00:11", "10", 79);
    EXPECT_EQ(ActivityCount("sound.play", "name", "Time"), 3);

    StepUntil([&] { return timer().text == "00:00"; }, 100);
    const double zero = engine().time().time;
    EXPECT_FALSE(player().IsGameOver);
    StepUntil([&] { return player().IsGameOver; }, 5);
    // The round lasts one second beyond the reading of zero, so the player sees 00:00 before the
    // result.
    EXPECT_NEAR(engine().time().time - zero, 1.0, 2 * kFrame);
    EXPECT_FALSE(player().increaseTimePanel->activeSelf());
    EXPECT_EQ(EventCount("TimerOver1"), 1);
}

TEST_F(RoundEndTest, TimeModeAddsIncrTimeAndVersusHasNoTimer) {
    StartRound(Mode::Time, 30);
    // The base length of 90 seconds plus the 30 passed in make 120.
    EXPECT_EQ(timer().text, "02:00");

    StartRound(Mode::VS);
    SendBotsAway();
    EXPECT_FALSE(timer().object().parent()->activeSelf());
    // The condition is never true, so this runs the full 100 seconds, longer than a timed round of
    // 90 would last.
    FastForwardUntil([] { return false; }, 100);
    EXPECT_EQ(EventCount("TimerOver1"), 0);
}

// The clock reads the round's length from the first frame of the countdown, not the length of
// another mode until GO.
TEST_F(RoundEndTest, TimerLabelReadsTheRoundLengthThroughTheCountdown) {
    const int extra = game().content().tunables.slimeCharacter.IncrTime;
    // If the extra time were zero, both modes would show the same length and the test could not
    // tell them apart.
    ASSERT_GT(extra, 0);
    for (const auto& [mode, seconds] : {std::pair{Mode::Classical, 90}, std::pair{Mode::Time, 90 + extra}}) {
        SCOPED_TRACE(static_cast<int>(mode));
        Load(kHomeScene);
        StepFrames(1);
        GameMode::i->SelectMode(mode);
        Load(kPlaySceneSmall);
        const std::string length = fmt::format("{:02}:{:02}", seconds / 60, seconds % 60);
        StepFrames(1);
        int frames = 0;
        // The frame limit ends the loop if the countdown never finishes; the assertion after it
        // then fails.
        while (!player().IsGameStarted && frames < 600) {
            ASSERT_EQ(timer().text, length) << "frame " << frames;
            StepFrames(1);
            ++frames;
        }
        ASSERT_TRUE(player().IsGameStarted);
        EXPECT_EQ(timer().text, length);
    }
}

TEST_F(RoundEndTest, AcceptedOfferSlowsTheGameThenGrantsThirtySecondsOnce) {
    StartRound();
    SendBotsAway();
    // Readiness has to be set before the clock runs out, because without a video the round ends
    // with no offer.
    ads().ForceReady(timeUnit(), true);
    auto& offer = *player().increaseTimePanel;
    FastForwardUntil([&] { return offer.activeSelf(); }, 100);
    ASSERT_TRUE(offer.activeSelf());
    EXPECT_FLOAT_EQ(engine().time().timeScale, 0.1f);
    EXPECT_FALSE(player().IsGameOver);

    // The accepting button is the panel's third child and the declining one its fourth, so the
    // order of the children matters.
    auto* yes = offer.child(2)->GetComponent<platform::Button>();
    ASSERT_NE(yes, nullptr);
    ASSERT_TRUE(yes->Click());
    EXPECT_FLOAT_EQ(engine().time().timeScale, 1.f);
    EXPECT_FALSE(offer.activeSelf());
    const double pressed = engine().time().time;
    // The clock starts again from the granted 30 seconds, and 00:29 is reached one second after
    // the press.
    StepUntil([&] { return timer().text == "00:29"; }, 3);
    EXPECT_NEAR(engine().time().time - pressed, 1.0, 2 * kFrame);
    EXPECT_EQ(player().incrementTime, 30);
    EXPECT_EQ(EventCount("AskForTimeRV_Purchased"), 1);
    EXPECT_FALSE(player().IsGameOver);

    // The granted time runs out well within 40 seconds. The video is still ready, yet no second
    // offer appears, because extra time is given once.
    FastForwardUntil([&] { return player().IsGameOver; }, 40);
    EXPECT_TRUE(player().IsGameOver);
    EXPECT_FALSE(offer.activeSelf());
    EXPECT_EQ(EventCount("AskForTimeRV_Purchased"), 1);
}

TEST_F(RoundEndTest, DeclinedOfferAsksForAnInterstitialAndEnds) {
    StartRound();
    SendBotsAway();
    ads().ForceReady(timeUnit(), true);
    // The interstitial is made ready as well, so that declining leaves an entry in the activity
    // log.
    ads().ForceReady(OrvaneSDK::Monetization::InterstitialAdUnit.get(), true);
    auto& offer = *player().increaseTimePanel;
    FastForwardUntil([&] { return offer.activeSelf(); }, 100);
    ASSERT_TRUE(offer.activeSelf());
    ASSERT_TRUE(offer.child(3)->GetComponent<platform::Button>()->Click());
    EXPECT_FLOAT_EQ(engine().time().timeScale, 1.f);
    EXPECT_EQ(ActivityCount("interstitial.show", "placement", "NoThanksBtn"), 1);
    StepFrames(1);
    EXPECT_TRUE(player().IsGameOver);
    player().RegisterResponse(true);  // a late second answer changes nothing
    EXPECT_FALSE(player().timeResponse);
}

TEST_F(RoundEndTest, AcceptedOfferWithoutAShownVideoEndsASecondLater) {
    StartRound();
    SendBotsAway();
    // The video must be ready for the offer to open at all; it is withdrawn only afterwards.
    ads().ForceReady(timeUnit(), true);
    auto& offer = *player().increaseTimePanel;
    FastForwardUntil([&] { return offer.activeSelf(); }, 100);
    ASSERT_TRUE(offer.activeSelf());
    ads().ForceReady(timeUnit(), false);  // gone by the time the player accepts
    player().RegisterResponse(true);
    const double pressed = engine().time().time;
    StepUntil([&] { return player().IsGameOver; }, 3);
    EXPECT_NEAR(engine().time().time - pressed, 1.0, 2 * kFrame);
    EXPECT_EQ(player().incrementTime, 0);
    EXPECT_EQ(EventCount("AskForTimeRV_Purchased"), 0);
}

TEST_F(RoundEndTest, EatenWhileTheOfferIsOpenRestoresFullSpeed) {
    StartRound();
    // Taken before the bots are sent away. An inactive bot can still be handed to Touch directly.
    slimeCharacter& bot = *bots().front();
    SendBotsAway();
    ads().ForceReady(timeUnit(), true);
    auto& offer = *player().increaseTimePanel;
    FastForwardUntil([&] { return offer.activeSelf(); }, 100);
    ASSERT_TRUE(offer.activeSelf());
    // Built from the player's current width, so the bot is big enough whatever size the player has
    // by now.
    Size(bot, player().widthScale() + 2.f);
    Touch(bot, player());
    EXPECT_FALSE(slimeCharacter::Player);
    // Nobody answered the offer, so the death itself has to undo the slowdown of 0.1.
    EXPECT_FLOAT_EQ(engine().time().timeScale, 1.f);
    EXPECT_FALSE(offer.activeSelf());
}

// --- score, best score, cash and the result texts ----------------------------------------------

TEST_F(RoundEndTest, CashRewardByRank) {
    struct Case {
        int rank, scoreLevel, cash;
    };
    // The base is 200 divided by the rank, rounded down: 200 / 3 gives 66 and 200 / 7 gives 28. A
    // score level adds 10 for a ranked player, so rank 1 at level 2 gets 220. Rank 0 gets a flat
    // 10 with no addition.
    for (const Case c : {Case{1, 0, 200}, Case{2, 0, 100}, Case{3, 0, 66}, Case{4, 0, 50}, Case{7, 0, 28},
                         Case{0, 0, 10}, Case{1, 2, 220}, Case{0, 2, 10}}) {
        EXPECT_EQ(slimeCharacter::CashRewardFor(c.rank, c.scoreLevel), c.cash)
            << "rank " << c.rank << ", score level " << c.scoreLevel;
    }
}

TEST_F(RoundEndTest, WinAddsTheScoreBonusStoresTheBestAndSetsCashAndTexts) {
    prefs().SetInt("ScoreLevel", 2);
    prefs().SetInt("BestScore", 30);
    StartRound();
    for (auto* b : bots()) b->TotalPoints = 0;
    player().TotalPoints = 15;
    player().UpdateRank();
    player().TimerOver();
    // Score level 2 adds 20 points to the 15 when the round is won. The sum of 35 is what beats
    // the stored 30; the 15 alone would not.
    EXPECT_EQ(player().TotalPoints, 35);
    EXPECT_EQ(prefs().GetInt("BestScore", 0), 35);
    EXPECT_EQ(UnlockSystem::i->AddReward, 220);
    EXPECT_EQ(player().ScoreResultText->text, "New Best: 35");
    EXPECT_EQ(player().RankText->text, "#1");
    EXPECT_EQ(GameManagerScript::i->LevelSucessMsg, "You\nAre\nThe\nChampion");
    EXPECT_EQ(GameManagerScript::i->LevelFaildMsg, "You Died!");

    player().TimerOver();  // the round ends once
    EXPECT_EQ(player().TotalPoints, 35);
}

TEST_F(RoundEndTest, TheCashUpgradePaysMoreForAWonRoundAndNothingForALostOne) {
    prefs().SetInt("CashLevel", 3);
    StartRound();
    const int perLevel = player().cashPerUpgradeLevel;
    // At zero the check on the reward would pass without the upgrade doing anything.
    ASSERT_GT(perLevel, 0) << "the cash upgrade adds nothing";
    for (auto* b : bots()) b->TotalPoints = 0;
    player().TotalPoints = 15;
    player().UpdateRank();
    player().TimerOver();
    EXPECT_EQ(UnlockSystem::i->AddReward, 200 + 3 * perLevel);

    StartRound();
    // A value that neither outcome would produce, so the 0 below must have been written by the
    // loss.
    UnlockSystem::i->AddReward = 99;
    player().PlayerDied();
    EXPECT_EQ(UnlockSystem::i->AddReward, 0);
}

TEST_F(RoundEndTest, HeadlineBeyondTheListAndAScoreBelowTheBest) {
    prefs().SetInt("BestScore", 1000);
    StartRound();
    player().LevelCompleteText = {"Top Slime", "Second", "Third"};
    auto all = bots();
    for (auto* b : all) b->TotalPoints = 0;
    // Three bots ahead put the player fourth, one place past the three headlines, so the general
    // text is used. The cash is 200 / 4 = 50.
    for (int n = 0; n < 3; ++n) all[static_cast<std::size_t>(n)]->TotalPoints = 20;
    player().TotalPoints = 5;
    player().UpdateRank();
    player().TimerOver();
    EXPECT_EQ(player().Rank, 4);
    EXPECT_EQ(UnlockSystem::i->AddReward, 50);
    EXPECT_EQ(GameManagerScript::i->LevelSucessMsg, "Level\nComplete");
    EXPECT_EQ(player().ScoreResultText->text, "Score: 5");
    EXPECT_EQ(prefs().GetInt("BestScore", 0), 1000);
}

TEST_F(RoundEndTest, EatenPlayerShowsNoRankAndPaysNothing) {
    StartRound();
    player().TotalPoints = 4;
    UnlockSystem::i->AddReward = 99;
    player().PlayerDied();
    EXPECT_TRUE(player().IsGameOver);
    EXPECT_EQ(UnlockSystem::i->AddReward, 0);
    EXPECT_EQ(player().RankText->text, "");
    // A lost round still counts for the best score: 4 beats the 0 of an empty save.
    EXPECT_EQ(player().ScoreResultText->text, "New Best: 4");
    EXPECT_EQ(prefs().GetInt("BestScore", 0), 4);
    EXPECT_EQ(GameManagerScript::i->LevelFaildMsg, "You Died!");
    const Vec3 at = GameManagerScript::i->LevelCompleteMsg->object().transform().localPosition();
    EXPECT_FLOAT_EQ(at.x, 150);
    EXPECT_FLOAT_EQ(at.y, -2);
    // A lost round hides the parent of the reward text, not just the text.
    EXPECT_FALSE(UnlockSystem::i->AddedValueText->object().parent()->activeSelf());
    EXPECT_EQ(ActivityCount("sound.play", "name", "Death"), 1);

    player().TimerOver();  // the first ending holds
    EXPECT_EQ(UnlockSystem::i->AddReward, 0);
    EXPECT_EQ(EventCount("TimerOver1"), 0);
}

}  // namespace
}  // namespace game
