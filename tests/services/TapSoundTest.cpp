// One press of a result screen's Next or Retry button sounds one "Tap".
#include <string>

#include <gtest/gtest.h>

#include "arena/slimeCharacter.h"
#include "economy/UnlockSystem.h"
#include "game/GameFixture.h"
#include "platform/ads/AdvertService.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerRouter.h"
#include "round/GameManagerScript.h"

namespace game {
namespace {

// Plays a round to each of its two endings and counts the taps in the engine's activity log.
class TapSoundTest : public testing::GameFixture {
protected:
    slimeCharacter& player() { return *slimeCharacter::Player; }
    GameManagerScript& results() { return *GameManagerScript::i; }
    void StartRound() {
        // No unlock-now advert: Next goes straight home.
        engine().services().Get<platform::AdvertService>()->ForceReady(game().content().ads.ForPlacement(
                                                                           "UnlockNowSkinLC"),
                                                                       false);
        Load(kPlaySceneSmall);
        StepUntil([&] { return player().IsGameStarted; });
        ASSERT_TRUE(player().IsGameStarted);
        // With the enemies switched off, the round's end is left to the test's own call.
        player().EnemyParent->SetActive(false);
    }
    // The reference is tested first because it may be empty; a button also counts as hidden when a
    // parent of its object is inactive.
    static bool Shown(const platform::Ref<platform::Button>& b) { return b && b->object().activeInHierarchy(); }
    int taps() {
        int n = 0;
        // The log covers the whole test, so callers must compare two counts rather than read one.
        for (const auto& e : engine().activity().OfKind("sound.play"))
            if (e.value("name", "") == "Tap") ++n;
        return n;
    }
    // Taps the button as a finger would and counts the taps heard until the home screen.
    int TapsOfOnePress(platform::Button& button) {
        const int before = taps();
        engine().pointer().Tap(button);
        // Stepping on to the home screen also catches a second tap that sounds late, during the
        // change of scene.
        StepUntil([&] { return engine().scenes().activeBuildIndex() == kHomeScene; }, 3);
        EXPECT_EQ(engine().scenes().activeBuildIndex(), kHomeScene);
        return taps() - before;
    }
};

TEST_F(TapSoundTest, NextAndRetrySoundOneTapForOnePress) {
    StartRound();
    player().TimerOver();
    auto& claim = UnlockSystem::i->claimButton;
    StepUntil([&] { return Shown(claim); }, 5);
    ASSERT_TRUE(Shown(claim));
    // This click comes before TapsOfOnePress takes its first count, so a sound it makes is not
    // charged to Next.
    ASSERT_TRUE(claim->Click());
    StepUntil([&] { return Shown(results().NextButton); }, 8);
    ASSERT_TRUE(Shown(results().NextButton));
    EXPECT_EQ(TapsOfOnePress(*results().NextButton), 1) << "Next";

    // The second round runs in the same engine, with the taps of the first still in the log.
    StartRound();
    player().PlayerDied();
    StepUntil([&] { return Shown(results().RetryButton); }, 5);
    ASSERT_TRUE(Shown(results().RetryButton));
    EXPECT_EQ(TapsOfOnePress(*results().RetryButton), 1) << "Retry";
}

}  // namespace
}  // namespace game
