// The reward half of a won level: the claim pays the level once with its coins, and the unlock
// bar fills towards the next skin over two wins, working from the end of the list.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arena/slimeCharacter.h"
#include "arena/SlimeSkinParentScript.h"
#include "economy/UnlockSystem.h"
#include "game/GameFixture.h"
#include "platform/ads/AdvertService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "round/GameManagerScript.h"

namespace game {
namespace {

// Plays won, lost and interrupted rounds and follows the reward from the claim button to the Next
// button. StartRound, WinAndClaim and WaitForNext go in that order, since each relies on what the
// one before has brought up, and PlayAWin chains them. What outlives a scene is set up and checked
// through the preferences: cFill for the bar, SkinShownLC for skins already offered,
// ShopItemPurchased for owned ones and Reward for the cash. The accessors dereference the
// singletons anew on each call, so fetch them again after a load instead of keeping a reference
// across it.
class UnlockSystemTest : public testing::GameFixture {
protected:
    UnlockSystem& unlock() { return *UnlockSystem::i; }
    GameManagerScript& results() { return *GameManagerScript::i; }
    slimeCharacter& player() { return *slimeCharacter::Player; }
    // A null object counts as hidden, so a check can be made on something that may not exist.
    static bool Shown(const platform::SceneObject* o) { return o && o->activeInHierarchy(); }
    // Being no template, this overload wins over the one below for scene objects; that one is for
    // components, which it asks for their object first.
    static bool Shown(const platform::Ref<platform::SceneObject>& o) { return Shown(o.get()); }
    template <class T>
    static bool Shown(const platform::Ref<T>& c) {
        return c && c->object().activeInHierarchy();
    }

    void UnlockNowAdvertReady(bool ready) {
        engine().services().Get<platform::AdvertService>()->ForceReady(game().content().ads.ForPlacement(
                                                                           "UnlockNowSkinLC"),
                                                                       ready);
    }
    void StartRound() {
        Load(kPlaySceneSmall);
        StepUntil([&] { return player().IsGameStarted; });
        // A failed ASSERT leaves only this helper and not the test that called it, so of several
        // failures the first is the one to read.
        ASSERT_TRUE(player().IsGameStarted);
        // Deactivated only once the game has started, which leaves the outcome of the round to the
        // calls the test makes.
        player().EnemyParent->SetActive(false);
    }
    // Wins the round and presses the claim button once it shows.
    void WinAndClaim() {
        player().TotalPoints = 50;  // first place, which pays 200 on a fresh install
        // The rank has to follow the new points before TimerOver ends the round, as the payout
        // depends on it.
        player().UpdateRank();
        player().TimerOver();
        StepUntil([&] { return Shown(unlock().claimButton); }, 5);
        ASSERT_TRUE(Shown(unlock().claimButton));
        ASSERT_TRUE(unlock().claimButton->Click());
    }
    void WaitForNext() {
        StepUntil([&] { return Shown(results().NextButton); }, 8);
        ASSERT_TRUE(Shown(results().NextButton));
    }
    // A won level from the start to the Next button; returns the bar's target.
    int PlayAWin() {
        StartRound();
        // Read before the claim, so the caller gets the skin this round aimed at whatever the
        // later steps do to globalID.
        const int target = unlock().globalID;
        WinAndClaim();
        WaitForNext();
        return target;
    }
    void Own(int id) { prefs().SetInt("ShopItemPurchased" + std::to_string(id), 1); }
    void Offered(int id) { prefs().SetInt("SkinShownLC" + std::to_string(id), 1); }
};

TEST_F(UnlockSystemTest, TwoWinsFillTheBarHalfThenFullAndMarkTheSkinOffered) {
    UnlockNowAdvertReady(false);
    const int last = game().content().skins.unlockOrder.back();

    EXPECT_EQ(PlayAWin(), last);
    EXPECT_FLOAT_EQ(prefs().GetFloat("cFill", -1), 0.5f);
    EXPECT_FLOAT_EQ(unlock().displayImage->fillAmount(), 0.5f);
    EXPECT_TRUE(Shown(unlock().blackDisplayImage));
    // Half a bar offers nothing yet; the flag is set by the win that fills it.
    EXPECT_EQ(prefs().GetInt("SkinShownLC" + std::to_string(last), 0), 0);

    // The half fill survives into the next level, which fills the bar to the end.
    StartRound();
    EXPECT_FLOAT_EQ(unlock().CurrentfillAmount, 0.5f);
    EXPECT_FLOAT_EQ(unlock().FillTo, 1.0f);
    WinAndClaim();
    StepUntil([&] { return Shown(unlock().percentTxt); }, 5);
    // Catches the percentage while it climbs from 50 to 100. The strict bounds below fail if the
    // text jumps straight to the end or does not move.
    StepSeconds(0.6);
    const std::string midway = unlock().percentTxt->text;
    // stoi stops at the first character that is not a digit, so a sign after the number does no
    // harm.
    EXPECT_GT(std::stoi(midway), 50) << midway;
    EXPECT_LT(std::stoi(midway), 100) << midway;
    WaitForNext();
    // A filled bar is stored as 0 rather than 1, which is what lets the next level start from
    // empty.
    EXPECT_FLOAT_EQ(prefs().GetFloat("cFill", -1), 0.0f);
    EXPECT_EQ(prefs().GetInt("SkinShownLC" + std::to_string(last), 0), 1);
    EXPECT_EQ(prefs().GetInt("ShopItemPurchased" + std::to_string(last), 0), 0);  // offered, not given

    // The next level aims at the skin before it, from an empty bar.
    StartRound();
    EXPECT_NE(unlock().globalID, last);
    EXPECT_FLOAT_EQ(unlock().FillTo, 0.5f);
}

TEST_F(UnlockSystemTest, TargetAndStepChosenFromTheSavedState) {
    Load(kPlaySceneSmall);
    StepFrames(1);
    auto& u = unlock();
    // A fixed list keeps the expected targets independent of the game's content. Its order
    // matters, because the target is searched from the end.
    u.unlockData = {{3, "knob", {}}, {5, "knob", {}}, {8, "knob", {}}, {9, "knob", {}}};
    Own(9);
    struct Case {
        const char* name;
        float cFill;
        std::vector<int> offered;
        int target;
        float fillTo;
    };
    // Read from the end and without the owned 9, the candidates run 8, 5, 3. Offered {8, 5}
    // therefore leaves 3, while {3, 5, 8} leaves none, so the flags are cleared and 8 comes round
    // again. The restart row has to stay last, because the check after the loop looks at the flags
    // it leaves behind.
    const Case cases[] = {
        {"empty bar, nothing offered: the last unowned", 0.0f, {}, 8, 0.5f},
        {"a fill within 0.1 of empty counts as empty", 0.05f, {}, 8, 0.5f},
        {"a half bar fills to the end", 0.5f, {}, 8, 1.0f},
        {"after 8 was offered comes 5", 0.0f, {8}, 5, 0.5f},
        {"then 3", 0.0f, {8, 5}, 3, 0.5f},
        {"every unowned skin offered: the cycle restarts", 0.0f, {3, 5, 8}, 8, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous row left, so each row starts from its own flags alone.
        for (int id : {3, 5, 8, 9}) prefs().DeleteKey("SkinShownLC" + std::to_string(id));
        Offered(9);  // owned skins never count, offered or not
        for (int id : c.offered) Offered(id);
        prefs().SetFloat("cFill", c.cFill);
        u.SetupUnlockSystem();
        EXPECT_FALSE(u.nothing);
        EXPECT_EQ(u.globalID, c.target);
        EXPECT_FLOAT_EQ(u.FillTo, c.fillTo);
    }
    // The restart removed every offered flag of the list, the owned skin's too.
    for (int id : {3, 5, 8, 9}) EXPECT_EQ(prefs().GetInt("SkinShownLC" + std::to_string(id), 0), 0) << id;

    for (int id : {3, 5, 8}) Own(id);
    u.SetupUnlockSystem();
    EXPECT_TRUE(u.nothing);
    u.unlockData.clear();
    // The call before left this true, so it is reset to prove that an empty list sets it by
    // itself.
    u.nothing = false;
    u.SetupUnlockSystem();
    EXPECT_TRUE(u.nothing);
}

TEST_F(UnlockSystemTest, TenCoinsPayTheRewardOnceWithMultiplierAndGift) {
    struct Case {
        int multiply;
        bool gift;
        int paid;
        const char* multiText;
    };
    // Rank 1 on a fresh install earns 200.
    const Case cases[] = {{1, false, 200, ""}, {3, false, 600, "X3"}, {2, true, 500, "X2"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paid);
        // Starting from 7 shows that the reward is added to the balance and does not replace it;
        // setting it again for each row drops what the previous one paid.
        prefs().SetInt("Reward", 7);
        StartRound();
        // Set after StartRound, which loads the scene anew, and before the claim that pays by
        // these values.
        unlock().MultiPly = c.multiply;
        unlock().GotGift = c.gift;
        WinAndClaim();
        StepUntil([&] { return unlock().s == UnlockSystem::kCoins; }, 3);
        EXPECT_EQ(unlock().s, UnlockSystem::kCoins);
        EXPECT_EQ(prefs().GetInt("Reward", 0), 7 + c.paid);
        EXPECT_EQ(unlock().valuetxt->text, std::to_string(7 + c.paid));
        EXPECT_EQ(unlock().MultiTxt->text, c.multiText);
        EXPECT_EQ(Shown(unlock().GiftPoints), c.gift);
        WaitForNext();
        // Checked again once Next is up, so a second payment made after the coins would show.
        EXPECT_EQ(prefs().GetInt("Reward", 0), 7 + c.paid);
    }
}

TEST_F(UnlockSystemTest, EverySkinOwnedStillPaysAndGoesStraightToAPlainNext) {
    for (int id : game().content().skins.unlockOrder) Own(id);
    // A half fill is planted so that the 0 expected below proves the bar was cleared and not
    // merely left unwritten.
    prefs().SetFloat("cFill", 0.5f);
    StartRound();
    EXPECT_TRUE(unlock().nothing);
    WinAndClaim();
    WaitForNext();
    EXPECT_EQ(prefs().GetInt("Reward", 0), 200);
    EXPECT_FALSE(Shown(unlock().AwardBg));
    EXPECT_FALSE(Shown(unlock().blackDisplayImage));
    EXPECT_FLOAT_EQ(prefs().GetFloat("cFill", -1), 0.0f);
    EXPECT_TRUE(results().allUnlockedAtShow());
    for (const auto& o : results().norrmalNextGOs) EXPECT_TRUE(o->activeSelf());
    for (const auto& o : results().RvnextGOs) EXPECT_FALSE(o->activeSelf());
    // Gives a button that appears with a delay the time to turn up where it should not.
    StepSeconds(1);
    EXPECT_FALSE(results().noThanksBtnLC_Ext->activeSelf());
}

TEST_F(UnlockSystemTest, CoinsCutShortStillPayAndBringNext) {
    prefs().SetInt("Reward", 1);
    StartRound();
    WinAndClaim();
    StepFrames(2);
    // The coins vanish mid-flight (their layer is torn down): no coin ever lands.
    ASSERT_EQ(unlock().parent->children().size(), static_cast<std::size_t>(UnlockSystem::kCoins));
    // The pointers are copied out first, so the destroying loop does not walk a list that it may
    // be changing.
    std::vector<platform::SceneObject*> coins;
    for (const auto& coin : unlock().parent->children()) coins.push_back(coin.get());
    for (auto* coin : coins) engine().Destroy(coin);
    WaitForNext();
    EXPECT_EQ(unlock().s, 0);
    // The 1 from before plus the full 200: the payment does not hang on the coins arriving.
    EXPECT_EQ(prefs().GetInt("Reward", 0), 201);
}

TEST_F(UnlockSystemTest, NextLevelEntryDoesNotCompleteALevelTwice) {
    prefs().SetInt("Progression", 0);
    StartRound();
    player().TimerOver();
    EXPECT_EQ(prefs().GetInt("Progression", 0), 20);
    // TimerOver has already completed the level and brought the 20, so this call must find it
    // ended and add nothing.
    unlock().NextLevel();
    EXPECT_EQ(prefs().GetInt("Progression", 0), 20);
    EXPECT_TRUE(unlock().object().activeSelf());
}

TEST_F(UnlockSystemTest, NextLevelEntryCompletesALevelStillInPlay) {
    StartRound();
    // No TimerOver came first, so here NextLevel has to complete the level itself, for the same
    // 20.
    unlock().NextLevel();
    EXPECT_EQ(prefs().GetInt("Progression", 0), 20);
    EXPECT_TRUE(results().levelEnded());
}

TEST_F(UnlockSystemTest, UnlockNowVideoGrantsTheBarSkinKeptWhenLeavingByContinue) {
    UnlockNowAdvertReady(true);
    const int target = PlayAWin();
    EXPECT_FALSE(results().allUnlockedAtShow());
    for (const auto& o : results().RvnextGOs) EXPECT_TRUE(o->activeSelf());
    ASSERT_TRUE(results().NextButton->Click());
    StepSeconds(0.5);
    // Half a second after the press the button is already gone, though the grant is only checked
    // at 0.5 + 1.1 = 1.6 s.
    EXPECT_FALSE(Shown(results().NextButton));
    StepSeconds(1.1);
    const std::string owned = "ShopItemPurchased" + std::to_string(target);
    EXPECT_EQ(prefs().GetInt(owned, 0), 1);
    EXPECT_EQ(prefs().GetInt("LastSelectID", 0), target);
    EXPECT_EQ(EventCount("UnlockNowSkinLCRV_Purchased"), 1);
    EXPECT_TRUE(Shown(results().panelUnlockNow.get()));
    EXPECT_FALSE(Shown(results().noThanksBtnLC_Ext.get()));
    EXPECT_TRUE(Shown(results().renderParent->GetSlimeGO(target)));
    ASSERT_TRUE(Shown(results().renderT));
    const auto& shownAs = results().renderT->GetComponent<platform::Image>()->color;
    EXPECT_EQ(shownAs, unlock().displayImage->color);  // the won skin's look, not a default
    // Only a change between two samples half a second apart is tested, so the speed and direction
    // of the turn are free to change.
    const float before = results().awardPopup->transform().localRotation().z;
    StepSeconds(0.5);
    EXPECT_NE(results().awardPopup->transform().localRotation().z, before);  // the glow turns

    auto* proceed = results().panelUnlockNow->FindChild("ContinueButton")->GetComponent<platform::Button>();
    ASSERT_TRUE(proceed->Click());
    StepFrames(2);
    EXPECT_EQ(engine().scenes().activeBuildIndex(), kHomeScene);
    // Asked again after the scene change, to show that the skin is kept when the player leaves
    // through this button.
    EXPECT_EQ(prefs().GetInt(owned, 0), 1);
    EXPECT_EQ(prefs().GetInt("CurrentLevel", -1), 1);
}

TEST_F(UnlockSystemTest, AFailedLevelLeavesTheBarAlone) {
    // Starting at one half makes both a further fill and a reset visible in the last check.
    prefs().SetFloat("cFill", 0.5f);
    StartRound();
    player().PlayerDied();
    StepSeconds(5);
    EXPECT_TRUE(Shown(results().RetryButton));
    EXPECT_FALSE(Shown(unlock().RewardUI.get()));
    EXPECT_FALSE(Shown(unlock().AwardBg.get()));
    EXPECT_FLOAT_EQ(prefs().GetFloat("cFill", -1), 0.5f);
}

}  // namespace
}  // namespace game
