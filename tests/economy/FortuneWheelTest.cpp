// The fortune wheel: a decelerating spin, the segment nearest the pin, and its prizes taken
// plainly or five times over for a video.
#include <gtest/gtest.h>

#include <cmath>

#include "core/ContentTypes.h"
#include "economy/CoinsReward.h"
#include "economy/FortuneWheelScript.h"
#include "game/GameFixture.h"
#include "platform/ads/AdvertService.h"
#include "platform/ui/UiRect.h"

namespace game {
namespace {

using Rewards = FortuneWheelScript::Rewards;

class FortuneWheelTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        prefs().SetInt("CurrentLevel", game().content().economy.wheel.loadAtLevel);
        Load(kHomeScene);
        StepFrames(2);
    }
    FortuneWheelScript& wheel() { return *engine().FindObjectOfType<FortuneWheelScript>(); }
    // Every segment the same prize, so wherever the wheel stops, that is what it pays.
    void AllSegments(Rewards kind, int amount) {
        auto& w = wheel();
        for (Rewards* r : {&w.yellowReward, &w.redReward, &w.greenReward, &w.blueReward, &w.pinkReward, &w.lBlueReward})
            *r = kind;
        for (int* a : {&w.yellowAmount, &w.redAmount, &w.greenAmount, &w.blueAmount, &w.pinkAmount, &w.lBlueAmount})
            *a = amount;
    }
    void SpinToTheEnd() {
        wheel().SpinButton();
        StepUntil([this] { return !wheel().spinning(); }, 60);
        StepFrames(1);
    }
    void Ads(const char* placement, bool ready) {
        auto* adverts = engine().services().Get<platform::AdvertService>();
        const auto& names = kRewardedPlacements;
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == std::string_view(placement)) adverts->ForceReady(game().content().ads.rewarded[i], ready);
    }
    bool active(const platform::Ref<platform::SceneObject>& o) { return o->activeInHierarchy(); }
    std::size_t coinsInFlight() { return engine().FindByPath("HomeCanvas/WheelCoins")->children().size(); }
};

TEST_F(FortuneWheelTest, OpensAtItsLevelAndSpinsForAboutVOverASeconds) {
    ASSERT_TRUE(active(wheel().panelGO));
    auto& w = wheel();
    // Pin the walk, so the start speed is exactly v.
    const float v = 600, a = 200;
    w.rotateSpeed = w.minRotateSpeed = w.maxRotateSpeed = v;
    w.deacceleration = a;
    auto& rotator = w.rotator->transform();
    const platform::Quat start = rotator.localRotation();
    w.SpinButton();
    const double seconds = StepUntil([&] { return !w.spinning(); }, 60);
    EXPECT_NEAR(seconds, v / a, 0.05);
    // v² / 2a = 900 degrees: two and a half turns, so the wheel ends upside down.
    const platform::Quat turned = glm::inverse(start) * rotator.localRotation();
    const float degrees = glm::degrees(2 * std::atan2(turned.z, turned.w));
    EXPECT_NEAR(std::fmod(degrees + 720.f, 360.f), 180.f, 6.f);
    EXPECT_TRUE(active(w.skinBGImg)) << "the prize shows";
}

TEST_F(FortuneWheelTest, TheNearestMarkerWinsAndATieGoesToTheEarlierSegment) {
    auto& w = wheel();
    const platform::Vec2 pin = FlightPoint(*w.pinGO);
    auto place = [&](platform::Ref<platform::SceneObject>& marker, platform::Vec2 offset) {
        marker->GetComponent<platform::UiRect>()->setCanvasPosition(pin + offset);
    };
    place(w.yellowT, {0, -500});
    place(w.redT, {-100, -50});
    place(w.greenT, {100, -50});  // as near as red
    place(w.blueT, {0, -400});
    place(w.pinkT, {0, -450});
    place(w.lBlueT, {300, 0});
    EXPECT_EQ(w.NearestSegment(), 1);
    ASSERT_EQ(w.dists.size(), 6u);
    EXPECT_FLOAT_EQ(w.dists[1], w.dists[2]);
    place(w.lBlueT, {0, -10});
    EXPECT_EQ(w.NearestSegment(), 5);
}

TEST_F(FortuneWheelTest, ASkinIsOwnedEvenWhenThePlayerSaysNoThanks) {
    AllSegments(Rewards::skin, 5);
    SpinToTheEnd();
    EXPECT_EQ(prefs().GetInt("ShopItemPurchased5", 0), 1);
    wheel().NoThanksSkinBtn();
    EXPECT_EQ(prefs().GetInt("ShopItemPurchased5", 0), 1);
    EXPECT_EQ(prefs().GetInt("LastSelectID", 0), 0) << "owned, not worn";
    // After the prize: only the video spin and the close button.
    EXPECT_FALSE(active(wheel().spinBtn));
    EXPECT_TRUE(active(wheel().spinBtnRV));
    EXPECT_TRUE(active(wheel().noThanksBtn));
    wheel().SpinButton();  // the free spin is used up
    EXPECT_FALSE(wheel().spinning());
}

TEST_F(FortuneWheelTest, TheVideoCashClaimPaysFiveTimesAndShowsThreeTimesTheCoins) {
    AllSegments(Rewards::cash, 100);
    prefs().SetInt("Reward", 3);
    SpinToTheEnd();
    Ads("CashWheelRV", true);
    wheel().ClaimCashBtn();
    // While the grant is on its way the prize's buttons are hidden: nothing is paid twice.
    auto* cashView = wheel().cashObj.get();
    for (const auto& child : cashView->children()) {
        if (child->name().find("Button") == std::string::npos) continue;
        EXPECT_FALSE(child->activeSelf()) << child->name();
    }
    EXPECT_EQ(prefs().GetInt("Reward", -1), 3);
    StepSeconds(1.05);
    EXPECT_EQ(prefs().GetInt("Reward", -1), 3 + 500);
    EXPECT_EQ(EventCount("CashWheelRV_Purchased"), 1);
    EXPECT_EQ(coinsInFlight(), 3u * static_cast<std::size_t>(game().content().economy.wheel.coinsPerBurst));
    auto* burst = wheel().latestCoinsRew.get();
    ASSERT_NE(burst, nullptr);
    EXPECT_EQ(burst->amount, game().content().economy.wheel.coinsPerBurst) << "the count is restored";
}

TEST_F(FortuneWheelTest, WithoutAVideoTheClaimFallsBackToThePlainPrize) {
    AllSegments(Rewards::points, 30);
    SpinToTheEnd();
    Ads("PointsWheelRV", false);
    wheel().ClaimPointsBtn();
    EXPECT_EQ(prefs().GetInt("Progression", -1), 30);
    EXPECT_FALSE(active(wheel().skinBGImg));
    // The video spin with no video closes the wheel.
    Ads("SpinWheelRV", false);
    wheel().SpinRVBtn();
    EXPECT_FALSE(active(wheel().panelGO));
}

TEST_F(FortuneWheelTest, TheSpeedWalkStaysInsideItsBounds) {
    auto& w = wheel();
    for (int spin = 0; spin < 40; ++spin) {
        w.rotated = false;
        w.SpinButton();
        ASSERT_GE(w.rotateSpeed, w.minRotateSpeed);
        ASSERT_LE(w.rotateSpeed, w.maxRotateSpeed);
        StepUntil([&] { return !w.spinning(); }, 60);
        w.NoThanksCashBtn();
        w.NoThanksPointsBtn();
        w.NoThanksSkinBtn();
    }
}

}  // namespace
}  // namespace game
