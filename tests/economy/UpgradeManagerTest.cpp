// The home screen's upgrades bought with cash.
#include <gtest/gtest.h>

#include "core/ContentTypes.h"
#include "economy/UpgradeManager.h"
#include "game/GameFixture.h"
#include "platform/ads/AdvertService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdUnitIDManager.h"

namespace game {
namespace {

// Tests the home screen's cash upgrades at both ends of the price list: a new player who can
// afford nothing, and one who buys until no price is left. The second test follows one upgrade
// through the stored level, the stored balance and the labels, which have to agree. The accessors
// look objects up in the loaded scene and dereference them at once, so Load and a frame come
// first, and any starting cash is stored before that.
class UpgradeManagerTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // No upgrade advert is ready, so every upgrade sells for cash.
        auto* adverts = engine().services().Get<platform::AdvertService>();
        for (std::size_t i = 0; i < kRewardedPlacements.size(); ++i)
            adverts->ForceReady(game().content().ads.rewarded[i], false);
    }
    UpgradeManager& home() { return *engine().FindObjectOfType<UpgradeManager>(); }
    platform::Text& text(const char* path) { return *engine().FindByPath(path)->GetComponent<platform::Text>(); }
    platform::Button& button(const char* path) { return *engine().FindByPath(path)->GetComponent<platform::Button>(); }
};

TEST_F(UpgradeManagerTest, NewPlayerSeesLevelZeroAndTheFirstPrice) {
    Load(kHomeScene);
    StepFrames(1);
    // at() throws on an empty price list instead of reading past its end.
    const int first = game().content().economy.costs.at(0);
    for (const char* name : {"SpeedButton", "ScoreButton", "CashButton"}) {
        const std::string base = std::string("HomeCanvas/UpgradePanel/") + name;
        EXPECT_EQ(text((base + "/Level").c_str()).text, "LEVEL 0") << name;
        EXPECT_EQ(text((base + "/Price").c_str()).text, std::to_string(first)) << name;
        EXPECT_FALSE(button(base.c_str()).interactable) << name;  // no cash yet
    }
    EXPECT_FALSE(engine().FindByPath("HomeCanvas/UpgradePanel/StartBiggerButton")->activeSelf());
}

TEST_F(UpgradeManagerTest, CashBuysTheNextLevelUntilTheListEnds) {
    const auto& costs = game().content().economy.costs;
    int total = 0;
    for (int c : costs) total += c;
    // Five more than the whole list costs: with prices 100 and 200 the balance would go 305, 205,
    // 5. The 5 left over shows that each level was charged exactly once.
    prefs().SetInt("Reward", total + 5);
    Load(kHomeScene);
    StepFrames(1);
    auto& speed = button("HomeCanvas/UpgradePanel/SpeedButton");
    for (std::size_t level = 0; level < costs.size(); ++level) {
        // The handler is called directly below, bypassing the button, so whether a player could
        // press it is checked separately.
        ASSERT_TRUE(speed.interactable) << level;
        home().SpeedButton();
        EXPECT_EQ(prefs().GetInt("SpeedLevel", -1), static_cast<int>(level) + 1);
    }
    EXPECT_EQ(prefs().GetInt("Reward", -1), 5);
    EXPECT_EQ(text("HomeCanvas/UpgradePanel/SpeedButton/Price").text, "MAX");
    EXPECT_FALSE(speed.interactable);
    // The level now equals costs.size(), one past the last valid index, so the handler has to stop
    // before it looks up a price.
    home().SpeedButton();  // a press that still arrives buys nothing
    EXPECT_EQ(prefs().GetInt("SpeedLevel", -1), static_cast<int>(costs.size()));
    EXPECT_EQ(text("HomeCanvas/UpgradePanel/CashPanel/CashText").text, "5");
}

}  // namespace
}  // namespace game
