// The home screen around the upgrades: video modes, the start-bigger offer, the mode popups,
// the shop badge, and rewards that must not be lost or overshoot.
#include <algorithm>

#include <gtest/gtest.h>

#include "arena/slimeCharacter.h"
#include "core/ContentTypes.h"
#include "economy/UpgradeManager.h"
#include "game/GameFixture.h"
#include "platform/ads/AdvertService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRect.h"
#include "economy/ModePopupController.h"

namespace game {
namespace {

class HomeScreenTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        SetAllAdsReady(false);
    }
    void SetAllAdsReady(bool ready) {
        for (std::size_t i = 0; i < kRewardedPlacements.size(); ++i) SetAdReady(kRewardedPlacements[i], ready);
    }
    void SetAdReady(const std::string& placement, bool ready) {
        engine().services().Get<platform::AdvertService>()->ForceReady(game().content().ads.ForPlacement(placement),
                                                                       ready);
    }
    void LoadHome() {
        Load(kHomeScene);
        StepFrames(2);
    }
    UpgradeManager& home() { return *engine().FindObjectOfType<UpgradeManager>(); }
    platform::SceneObject* object(const std::string& path) { return engine().FindByPath(path); }
    bool shown(const std::string& path) {
        auto* o = object(path);
        return o && o->activeInHierarchy();
    }
    std::string text(const std::string& path) { return object(path)->GetComponent<platform::Text>()->text; }
    float playX() {
        return object("HomeCanvas/UpgradePanel/PlayButton")->GetComponent<platform::UiRect>()->anchoredPosition().x;
    }
    static std::string upgradePath(const char* name) { return std::string("HomeCanvas/UpgradePanel/") + name; }
    // The window point at the middle of a UI element.
    platform::Vec2 centreOf(const std::string& path) {
        const platform::UiLayout layout = platform::LayoutOf(*object(path));
        const platform::UiBox box = layout.CanvasBounds();
        return layout.canvas->CanvasToScreen((box.min + box.max) * 0.5f);
    }
    float scaleOf(const std::string& path) { return object(path)->transform().localScale().x; }
    int taps() {
        int n = 0;
        for (const auto& e : engine().activity().OfKind("sound.play"))
            if (e.value("name", "") == "Tap") ++n;
        return n;
    }
};

TEST_F(HomeScreenTest, TwoCashPurchasesWithAdvertsReadyPutAllThreeInVideoMode) {
    const auto& costs = game().content().economy.costs;
    // After the first purchase costs[0] + 5 is left, enough for one more first level. After the
    // second only 5 is left, and that is what moves the three upgrades to video mode.
    prefs().SetInt("Reward", 2 * costs[0] + 5);  // two first levels, and nothing dearer
    SetAllAdsReady(true);
    LoadHome();
    home().SpeedButton();
    EXPECT_FALSE(shown(upgradePath("ScoreButton/VideoMark"))) << "still affordable: sold for cash";
    home().ScoreButton();
    EXPECT_EQ(prefs().GetInt("Reward", -1), 5);
    for (const char* name : {"SpeedButton", "ScoreButton", "CashButton"}) {
        EXPECT_TRUE(shown(upgradePath(name) + "/VideoMark")) << name;
        EXPECT_FALSE(shown(upgradePath(name) + "/Price")) << name;
        EXPECT_TRUE(object(upgradePath(name))->GetComponent<platform::Button>()->interactable) << name;
    }
    EXPECT_TRUE(shown(upgradePath("StartBiggerButton")));
    // The play button moves aside to make room for the start-bigger offer and returns to 0 when
    // the offer goes.
    EXPECT_FLOAT_EQ(playX(), home().playButtonOffset);

    // The adverts stop being ready: every upgrade shows its own price again.
    SetAllAdsReady(false);
    // The panel is refreshed by hand after the readiness change. The cash is still 5, so the
    // prices come back even though none of them can be paid.
    home().SetProgress();
    for (const char* name : {"SpeedButton", "ScoreButton", "CashButton"}) {
        EXPECT_FALSE(shown(upgradePath(name) + "/VideoMark")) << name;
        EXPECT_TRUE(shown(upgradePath(name) + "/Price")) << name;
    }
    EXPECT_FALSE(shown(upgradePath("StartBiggerButton")));
    EXPECT_FLOAT_EQ(playX(), 0.f);
}

TEST_F(HomeScreenTest, StartBiggerWithNoAdvertHidesItselfCentresPlayAndShowsTheNotice) {
    SetAllAdsReady(true);
    // Only this placement is without a video. The offer still appears on load, so the press
    // reaches the branch that has no advert to show.
    SetAdReady("StartBiggerRV", false);
    LoadHome();
    ASSERT_TRUE(shown(upgradePath("StartBiggerButton")));
    home().StartBiggerRV();
    EXPECT_FALSE(shown(upgradePath("StartBiggerButton")));
    EXPECT_FLOAT_EQ(playX(), 0.f);
    StepFrames(1);
    ASSERT_TRUE(object("AdNotice")) << "the no-video notice is up";
    EXPECT_EQ(text("AdNotice/Notice/Text"), game().content().texts.noAdNotice);
    // The extra 0.2 s steps past the end of the notice's time, so the check does not fall on the
    // very frame it closes.
    StepSeconds(game().content().tunables.AdNotice.seconds + 0.2);
    EXPECT_FALSE(object("AdNotice")) << "and goes away by itself";
}

TEST_F(HomeScreenTest, ModePopupsComeOnceAtLevelsFourAndSix) {
    struct Case {
        int levelIndex;
        const char* flag;
        int mode;  // the popup's mode, or 0 for no popup
    };
    for (const Case c :
         {Case{2, "", 0}, Case{3, "ShownTimePopup", 1}, Case{4, "", 0}, Case{5, "ShownVsPopup", 2}, Case{6, "", 0}}) {
        SCOPED_TRACE(c.levelIndex);
        prefs().SetInt("CurrentLevel", c.levelIndex);
        for (int visit = 0; visit < 2; ++visit) {
            LoadHome();
            auto* popup = engine().FindObjectOfType<ModePopupController>(true);
            ASSERT_TRUE(popup);
            const bool expectPopup = c.mode != 0 && visit == 0;
            EXPECT_EQ(popup->object().activeSelf(), expectPopup) << "visit " << visit;
            if (expectPopup) {
                EXPECT_EQ(popup->mode(), c.mode);
            }
            if (c.mode != 0) {
                EXPECT_EQ(prefs().GetInt(c.flag, 0), 1);
            }
        }
    }
    EXPECT_EQ(prefs().GetInt("ShownTimePopup", 0) + prefs().GetInt("ShownVsPopup", 0), 2);
}

TEST_F(HomeScreenTest, ShopBadgeCountsOnlyUnownedSkinsThePlayerCanAfford) {
    // Prices: skin 0 free (owned by everyone), 1 at 250, 2 at 400, 3 at 600.
    const std::string badge = "HomeCanvas/UpgradePanel/ShopButton/Notif";
    LoadHome();
    EXPECT_EQ(home().GetNotifAmount(), 0) << "no cash: only the free default skin, which is owned";
    EXPECT_FALSE(shown(badge));

    // The cash equals the price of skin 2 exactly, so a price that can just be paid counts. Skin 1
    // at 250 would count too if it were not marked as owned.
    prefs().SetInt("Reward", 400);
    prefs().SetInt("ShopItemPurchased1", 1);
    home().RefreshShopBtn();
    EXPECT_EQ(home().GetNotifAmount(), 1) << "skin 2 only: 1 is owned, 3 is dearer";
    EXPECT_TRUE(shown(badge));
    EXPECT_EQ(text(badge + "/Count"), "1");
}

// Play entered: the offers go away, and a start-bigger video shown just before Play is still
// granted in the play scene rather than lost when the home scene unloads.
TEST_F(HomeScreenTest, StartBiggerJustBeforePlayKeepsItsReward) {
    SetAllAdsReady(true);
    LoadHome();
    home().StartBiggerRV();
    // Play is entered before any frame is stepped, so the grant of the video is still pending when
    // the scene change begins.
    home().EnterPlayMode();
    EXPECT_FALSE(shown(upgradePath("StartBiggerButton")));
    EXPECT_FALSE(object(upgradePath("SpeedButton"))->GetComponent<platform::Button>()->interactable);
    StepUntil([&] { return engine().scenes().activeBuildIndex() != kHomeScene; });
    // Checked again after the wait, so a scene that never changed stops the test here and not at
    // the event counts below.
    ASSERT_NE(engine().scenes().activeBuildIndex(), kHomeScene);
    StepFrames(5);
    EXPECT_EQ(EventCount("StartBiggerRV_Purchased"), 1);
    EXPECT_EQ(EventCount("StartBigger"), 1) << "the play scene started the slime bigger";
}

TEST_F(HomeScreenTest, OfferPressedAfterPlayIsNotTaken) {
    SetAllAdsReady(true);
    LoadHome();
    home().EnterPlayMode();
    // The count is taken after Play is entered, so only an advert started by the press below can
    // change it.
    const auto shows = engine().activity().OfKind("ad.show").size();
    home().StartBiggerRV();
    EXPECT_EQ(engine().activity().OfKind("ad.show").size(), shows) << "no advert for a reward that cannot land";
}

TEST_F(HomeScreenTest, TwoVideoGrantsInOneSecondStopAtTheLastPrice) {
    const int levels = static_cast<int>(game().content().economy.costs.size());
    // One paid step is left: the level may grow from levels - 1 to levels, and at levels there is
    // no further entry in the price table.
    prefs().SetInt("SpeedLevel", levels - 1);
    SetAllAdsReady(true);
    LoadHome();
    ASSERT_TRUE(shown(upgradePath("SpeedButton/VideoMark")));
    home().SpeedButton();
    // The second press comes before the first grant has landed, so two grants are on their way for
    // one remaining level. Without a limit at the time of the grant, the level would end at levels
    // + 1.
    home().SpeedButton();
    StepSeconds(1.2);
    EXPECT_EQ(prefs().GetInt("SpeedLevel", -1), levels);
    EXPECT_EQ(text(upgradePath("SpeedButton/Level")), "LEVEL " + std::to_string(levels));
    EXPECT_EQ(text(upgradePath("SpeedButton/Price")), "MAX");
}

// Buttons answer the finger: they sink while held, come back when let go, and tap as it lifts.
TEST_F(HomeScreenTest, ButtonsSinkWhileHeldAndTapWhenLetGo) {
    LoadHome();
    const float held = game().content().tunables.ButtonAnimation.clickedSize;
    auto& pointer = engine().pointer();
    // Each pointer event is followed by one frame, so the buttons have reacted before the scale or
    // the sounds are read.
    auto press = [&](const std::string& path) {
        pointer.PointerDown(centreOf(path));
        StepFrames(1);
    };
    auto release = [&](platform::Vec2 at) {
        pointer.PointerUp(at);
        StepFrames(1);
    };

    // A plain button snaps down on the press; the release clicks it, brings it back and taps.
    const std::string shop = upgradePath("ShopButton");
    press(shop);
    EXPECT_FLOAT_EQ(scaleOf(shop), held);
    EXPECT_EQ(taps(), 0) << "no sound until the finger lifts";
    release(centreOf(shop));
    EXPECT_FLOAT_EQ(scaleOf(shop), 1.f);
    EXPECT_EQ(taps(), 1);
    ASSERT_TRUE(shown("HomeCanvas/ShopPanel")) << "and the press still did its job";
    const std::string close = "HomeCanvas/ShopPanel/Sheet/CloseButton";
    press(close);
    release(centreOf(close));
    ASSERT_FALSE(shown("HomeCanvas/ShopPanel"));
    EXPECT_EQ(taps(), 2);

    // The play button still breathes after the home panel stepped aside for the shop.
    const std::string play = upgradePath("PlayButton");
    // The starting values lie outside the range of the scale, so the first sample replaces both.
    float lowest = 10, highest = 0;
    // 420 frames are sampled so that the slow pulse reaches both of its ends, 1 + pulse and 1 -
    // pulse.
    for (int k = 0; k < 60 * 7; ++k) {
        StepFrames(1);
        lowest = std::min(lowest, scaleOf(play));
        highest = std::max(highest, scaleOf(play));
    }
    const float pulse = game().content().tunables.ButtonAnimation.animateDistance;
    EXPECT_NEAR(highest, 1.f + pulse, 0.01f);
    EXPECT_NEAR(lowest, 1.f - pulse, 0.01f);

    // Held, it steps down; let go away from it, it only comes back.
    press(play);
    // Unlike the shop button, which has its held size after one frame, this one gets there in
    // steps and needs time.
    StepSeconds(0.5);
    EXPECT_NEAR(scaleOf(play), held, 0.011f);
    // The point is 420 to the right of the middle, off the button. The pointer moves there before
    // the release, as a dragged finger would.
    const platform::Vec2 away = centreOf(play) + platform::Vec2(420, 0);
    pointer.PointerMove(away);
    release(away);
    StepSeconds(0.5);
    // This button's resting scale keeps moving, so only a lower limit is checked and not an exact
    // size.
    EXPECT_GT(scaleOf(play), held + 0.05f);
    // The third tap comes from the release off the button: the sound follows the finger lifting,
    // while the click also needs the finger to be on the button.
    EXPECT_EQ(taps(), 3);
    EXPECT_FALSE(shown("HomeCanvas/LoadingScreen")) << "a press dragged off the button is no click";
}

TEST_F(HomeScreenTest, CashVideoPaysAHundredWithACoinBurst) {
    LoadHome();
    // The grant is called directly, so it pays although no advert is ready in this test.
    home().CashRVButton_Internal();
    EXPECT_EQ(prefs().GetInt("Reward", -1), 100);
    EXPECT_EQ(text("HomeCanvas/UpgradePanel/CashPanel/CashText"), "100");
    EXPECT_GT(object("HomeCanvas/Coins")->childCount(), 0) << "coins fly";
    EXPECT_EQ(EventCount("CashEXT_RV_Purchased"), 1);
}

// A fresh launch opens the home screen before the adverts have loaded: the video offers come
// as soon as the adverts are ready, and go again when one stops being ready, in the same visit.
TEST_F(HomeScreenTest, VideoOffersFollowTheAdvertsReadinessWithinOneVisit) {
    auto* ads = engine().services().Get<platform::AdvertService>();
    ads->ClearAllForced();
    platform::AdvertSettings settings = ads->settings();
    settings.fillRate = 1.f;  // every load fills, so the only wait is the load itself
    ads->setSettings(settings);
    prefs().SetInt("Reward", 0);  // nothing affordable: every upgrade may go to video
    LoadHome();
    auto videoOffers = [&] {
        int marks = 0;
        for (const char* name : {"SpeedButton", "ScoreButton", "CashButton"})
            if (shown(upgradePath(name) + "/VideoMark")) ++marks;
        return marks;
    };
    ASSERT_FALSE(home().IsRewardedVideoReady(game().content().ads.ForPlacement("SpeedUpgradeRV")))
        << "the adverts are still loading";
    EXPECT_EQ(videoOffers(), 0);
    EXPECT_FALSE(shown(upgradePath("StartBiggerButton")));

    StepSeconds(settings.loadSeconds + 0.1);
    EXPECT_EQ(videoOffers(), 3) << "the adverts arrived while the screen showed";
    EXPECT_TRUE(shown(upgradePath("StartBiggerButton")));
    EXPECT_FLOAT_EQ(playX(), home().playButtonOffset);

    SetAdReady("ScoreUpgradeRV", false);
    StepFrames(1);
    EXPECT_EQ(videoOffers(), 0) << "one upgrade advert went";
    for (const char* name : {"SpeedButton", "ScoreButton", "CashButton"})
        EXPECT_TRUE(shown(upgradePath(name) + "/Price")) << name;
    EXPECT_FALSE(shown(upgradePath("StartBiggerButton")));
    EXPECT_FLOAT_EQ(playX(), 0.f);
}

}  // namespace
}  // namespace game
