// A full-screen advert stops the round beneath it, as a phone's advert does, and the round
// goes on where it was once the card is closed.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "arena/slimeCharacter.h"
#include "game/GameFixture.h"
#include "platform/ads/AdvertService.h"
#include "platform/ads/CardAdvertPresenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Text.h"
#include "services/AdUnitIDManager.h"
#include "services/Monetization.h"

namespace game {
namespace {

using platform::Vec2;
using platform::Vec3;

class AdvertPauseTest : public testing::GameFixture {
protected:
    slimeCharacter& player() { return *slimeCharacter::Player; }
    platform::AdvertService& ads() { return *engine().services().Get<platform::AdvertService>(); }

    void SetUp() override {
        GameFixture::SetUp();
        // The window's card, which stays until its close button is pressed.
        ads().SetPresenter(std::make_shared<platform::CardAdvertPresenter>(engine()));
        Load(kPlaySceneSmall);
        StepFrames(1);
        player().halftimePanel = nullptr;  // its own offer would all but freeze the round
        StepUntil([&] { return player().IsGameStarted; });
        ASSERT_TRUE(player().IsGameStarted);
    }
    std::string clock() { return player().TimerText->text; }
    std::vector<Vec3> positions() {
        std::vector<Vec3> out;
        for (const auto& s : player().slimeCharacters)
            if (s) out.push_back(s->transform().position());
        return out;
    }
    platform::Button* closeButton() {
        auto* o = engine().FindByPath(platform::CardAdvertPresenter::kCloseButtonPath);
        return o ? o->GetComponent<platform::Button>() : nullptr;
    }
    // Runs the card's countdown out on the real clock and closes it as a finger would.
    void WatchAndClose() {
        StepFrames(static_cast<int>(ads().settings().cardSeconds * 60) + 10);
        ASSERT_NE(closeButton(), nullptr);
        engine().pointer().Tap(*closeButton());
        StepFrames(1);
        EXPECT_EQ(closeButton(), nullptr) << "the card went";
    }
    // A drag in the open street, away from the HUD: the joystick's kind of press.
    Vec2 street() { return engine().screenSize() * Vec2(0.5f, 0.6f); }
};

TEST_F(AdvertPauseTest, AnInterstitialHoldsTheRoundClockTheSlimesAndTheStick) {
    StepUntil([&] { return clock() == "00:41"; }, 60);
    ASSERT_EQ(clock(), "00:41");
    // The player is steering when the advert comes.
    auto& pointer = engine().pointer();
    pointer.PointerDown(street());
    pointer.PointerMove(street() + Vec2(200, 0));
    StepFrames(5);
    ASSERT_GT(glm::length(engine().input().joystick()), 0.5f) << "the drag steers before the advert";

    ads().ForceReady(OrvaneSDK::Monetization::InterstitialAdUnit.get(), true);
    OrvaneSDK::Monetization::ShowInterstitial(engine(), "GetBiggerPanel");
    ASSERT_NE(closeButton(), nullptr) << "the card is up";
    const std::vector<Vec3> before = positions();
    const double gameTime = engine().time().time;

    // The finger goes on dragging over the card, and presses again in the street.
    for (int i = 0; i < 120; ++i) {
        pointer.PointerMove(street() + Vec2(200.f - 3 * i, 100));
        StepFrames(1);
    }
    pointer.PointerUp(street());
    pointer.PointerDown(street());
    pointer.PointerMove(street() + Vec2(0, -250));
    StepFrames(10);
    EXPECT_EQ(engine().input().joystick(), Vec2(0, 0)) << "no drag steers while the card shows";
    EXPECT_EQ(clock(), "00:41");
    EXPECT_EQ(engine().time().time, gameTime) << "the game's clock stands still";
    EXPECT_EQ(positions(), before) << "no slime moved beneath the card";

    WatchAndClose();
    EXPECT_EQ(clock(), "00:41") << "the round resumes where it was";
    EXPECT_EQ(positions(), before);
    EXPECT_EQ(engine().input().joystick(), Vec2(0, 0)) << "the drag made over the card does not steer now";
    StepSeconds(1.0);
    EXPECT_EQ(clock(), "00:40") << "and its clock runs on";
    EXPECT_NE(positions(), before);
}

// A rewarded grant is scheduled one second of game time after the show: with the game
// paused beneath the card, it comes one second after the card has gone.
TEST_F(AdvertPauseTest, ARewardedGrantComesOneSecondOfGameTimeAfterTheShow) {
    const std::string unit = AdUnitIDManager::Instance->TimeIncreaseRV;
    ads().ForceReady(unit, true);
    OrvaneSDK::Monetization::ShowRewardedVideo(engine(), unit);
    ASSERT_EQ(OrvaneSDK::Monetization::OnRewardedVideoSuccess, unit);
    player().Invoke("TimeIncreaseRV_Internal", 1.f);
    WatchAndClose();
    EXPECT_EQ(player().incrementTime, 0) << "nothing was granted while the card showed";
    StepSeconds(1.0);
    EXPECT_EQ(player().incrementTime, 30);
}

}  // namespace
}  // namespace game
