// A long session in one process: round after round, as a player plays, the game's live memory
// stays flat. Whatever is kept per round (logs, registries, listeners) shows up here.
#include <malloc.h>

#include <cstddef>
#include <string>

#include <gtest/gtest.h>

#include "GameFixture.h"
#include "arena/slimeCharacter.h"
#include "economy/UnlockSystem.h"
#include "platform/ui/Button.h"
#include "round/GameManagerScript.h"

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer runtime (its header does not ship with every compiler).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace game {
namespace {

// Bytes of heap in use now.
std::size_t LiveHeapBytes() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

class SoakTest : public testing::GameFixture {
protected:
    // One classical round: countdown, play, the timer runs out, the result panel, the cash
    // claimed, no thanks to the unlock-now video, home.
    void PlayOneRound() {
        Load(kPlaySceneSmall);
        StepUntil([] { return slimeCharacter::Player && slimeCharacter::Player->IsGameStarted; });
        ASSERT_TRUE(slimeCharacter::Player->IsGameStarted);
        StepFrames(30);
        slimeCharacter::Player->TimerOver();
        auto* results = GameManagerScript::i.get();
        ASSERT_NE(results, nullptr);
        auto* unlock = UnlockSystem::i.get();
        ASSERT_NE(unlock, nullptr);
        StepUntil([&] { return unlock->claimButton && unlock->claimButton->object().activeInHierarchy(); }, 10);
        ASSERT_TRUE(unlock->claimButton->Click());
        // The bar fills, Next comes up with the unlock-now video beside its "no thanks": the
        // player turns the video down.
        StepUntil(
            [&] {
                auto* noThanks = results->noThanksBtnLC_Ext.get();
                return noThanks && noThanks->activeInHierarchy();
            },
            10);
        auto* noThanks = results->noThanksBtnLC_Ext.get();
        ASSERT_TRUE(noThanks && noThanks->activeInHierarchy());
        auto* button = noThanks->GetComponent<platform::Button>();
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->Click());
        StepUntil([&] { return engine().scenes().activeBuildIndex() == kHomeScene; }, 5);
        ASSERT_EQ(engine().scenes().activeBuildIndex(), kHomeScene);
        StepFrames(10);
    }
};

TEST_F(SoakTest, HundredRoundsKeepLiveMemoryFlat) {
    // As in a player's session: nobody reads the activity log, so none is kept.
    engine().activity().Record(false);
    Load(kHomeScene);
    StepFrames(5);
    std::size_t atRound10 = 0;
    for (int round = 1; round <= 100; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PlayOneRound();
        if (HasFatalFailure()) return;
        if (round == 10) atRound10 = LiveHeapBytes();
    }
    const std::size_t atRound100 = LiveHeapBytes();
    // The analytics buffer is bounded and may still fill during these rounds; anything kept
    // per round for good (about 60 KB a round for a full activity log) goes well past it.
    constexpr std::size_t kMargin = 2u << 20;
    EXPECT_LE(atRound100, atRound10 + kMargin)
        << "live heap grew from " << atRound10 << " to " << atRound100 << " bytes over 90 rounds";
    EXPECT_TRUE(engine().activity().entries().empty());
}

}  // namespace
}  // namespace game
