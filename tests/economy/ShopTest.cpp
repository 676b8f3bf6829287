// The skins shop: ownership, equipping, the balance, and the shop's cash video.
#include <gtest/gtest.h>

#include "arena/slimeCharacter.h"
#include "core/ContentTypes.h"
#include "economy/ShopController.h"
#include "economy/ShopItemScript.h"
#include "arena/SlimeSkinParentScript.h"
#include "game/GameFixture.h"
#include "platform/ads/AdvertService.h"
#include "platform/ui/Text.h"

namespace game {
namespace {

// Drives the skins panel of the home scene through its item scripts and compares three views of
// the same purchase: the stored preferences, the labels on screen and the body the slime wears.
// SetUp forces the rewarded adverts unready, so a test that wants a video readies it itself.
// OpenShop has to run before the lookup helpers, because they find objects by path in the loaded
// scene and dereference the result unchecked. Preferences set before OpenShop are there when the
// panel starts, while those set after it test what a press reads afresh.
class ShopTest : public testing::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        auto* adverts = engine().services().Get<platform::AdvertService>();
        // The index runs over kRewardedPlacements but reads ads.rewarded, so the content needs at
        // least one unit per placement.
        for (std::size_t i = 0; i < kRewardedPlacements.size(); ++i)
            adverts->ForceReady(game().content().ads.rewarded[i], false);
    }
    void OpenShop() {
        Load(kHomeScene);
        StepFrames(2);
        engine().FindByPath("HomeCanvas/ShopPanel")->SetActive(true);
        StepFrames(1);
    }
    static std::string item(int id) { return "HomeCanvas/ShopPanel/Sheet/Grid/Item" + std::to_string(id); }
    ShopItemScript& shopItem(int id) { return *engine().FindByPath(item(id))->GetComponent<ShopItemScript>(); }
    bool shown(const std::string& path) { return engine().FindByPath(path)->activeInHierarchy(); }
    std::string label(int id) {
        return engine().FindByPath(item(id) + "/SelectText")->GetComponent<platform::Text>()->text;
    }
    std::string balance() {
        return engine().FindByPath("HomeCanvas/ShopPanel/Sheet/Balance/CashText")->GetComponent<platform::Text>()->text;
    }
    int price(int id) { return game().content().skins.Find(id)->price; }
    // This and bodyOf return raw pointers, so comparing them asks whether the very same renderer
    // is worn, not one that looks alike.
    platform::SkinnedMeshRenderer* wornBody() { return slimeCharacter::Player->Body.get(); }
    platform::SkinnedMeshRenderer* bodyOf(int id) { return slimeCharacter::Player->slimeSkinParent->GetBody(id); }
};

TEST_F(ShopTest, FreshInstallOwnsAndWearsTheDefaultSkin) {
    EXPECT_EQ(prefs().GetInt("ShopItemPurchased0", 0), 1) << "owned from the first launch, before any scene";
    OpenShop();
    EXPECT_EQ(prefs().GetInt("ShopItemPurchased0", 0), 1);
    EXPECT_TRUE(shown(item(0) + "/SelectText"));
    EXPECT_FALSE(shown(item(0) + "/Cost"));
    EXPECT_EQ(label(0), "Selected");
    EXPECT_TRUE(shown(item(1) + "/Cost"));
    EXPECT_FALSE(shown(item(1) + "/SelectText"));
    EXPECT_EQ(engine().FindByPath(item(1) + "/Cost/Price")->GetComponent<platform::Text>()->text,
              std::to_string(price(1)));
    EXPECT_EQ(balance(), "0");
}

TEST_F(ShopTest, BuyingEquipsRelabelsAndCharges) {
    // The cash covers skins 1 and 2 exactly: price(2) is left after the first purchase and 0 after
    // the second, which puts skin 3 out of reach at any price above 0.
    prefs().SetInt("Reward", price(1) + price(2));
    OpenShop();
    shopItem(1).PurchasedButton();
    EXPECT_EQ(prefs().GetInt("ShopItemPurchased1", 0), 1);
    EXPECT_EQ(prefs().GetInt("LastSelectID", -1), 1);
    EXPECT_EQ(prefs().GetInt("Reward", -1), price(2));
    EXPECT_EQ(balance(), std::to_string(price(2)));
    EXPECT_EQ(label(1), "Selected");
    EXPECT_EQ(label(0), "Select");
    EXPECT_EQ(wornBody(), bodyOf(1)) << "the slime is re-dressed at once";

    // A balance of exactly the price buys, and leaves 0.
    shopItem(2).PurchasedButton();
    // The default of -1 keeps a missing key from passing as an empty balance.
    EXPECT_EQ(prefs().GetInt("Reward", -1), 0);
    EXPECT_EQ(label(2), "Selected");
    EXPECT_EQ(label(1), "Select");

    // Not enough cash: nothing happens.
    shopItem(3).PurchasedButton();
    EXPECT_EQ(prefs().GetInt("ShopItemPurchased3", 0), 0);
    EXPECT_EQ(prefs().GetInt("LastSelectID", -1), 2);

    // An owned item is equipped again for free.
    shopItem(1).PurchasedButton();
    EXPECT_EQ(prefs().GetInt("LastSelectID", -1), 1);
    EXPECT_EQ(prefs().GetInt("Reward", -1), 0);
    EXPECT_EQ(wornBody(), bodyOf(1));
}

TEST_F(ShopTest, PressingTheEquippedItemChangesNothing) {
    OpenShop();
    auto* cash = engine().FindByPath("HomeCanvas/ShopPanel/Sheet/Balance/CashText")->GetComponent<platform::Text>();
    prefs().SetInt("Reward", 50);  // behind the label's back: a refresh would show it
    shopItem(0).PurchasedButton();
    EXPECT_EQ(cash->text, "0") << "no refresh either";
    EXPECT_EQ(label(0), "Selected");
}

// A skin granted elsewhere after the shop started (chest, wheel, unlock offer) is equipped
// when pressed, not bought a second time.
TEST_F(ShopTest, SkinGrantedAfterTheShopStartedIsNotBoughtAgain) {
    prefs().SetInt("Reward", 1000);
    OpenShop();
    // Ownership is written after the panel has started, so an item relying on what it read at its
    // start would still take skin 3 for unowned.
    prefs().SetInt("ShopItemPurchased3", 1);
    shopItem(3).PurchasedButton();
    EXPECT_EQ(prefs().GetInt("Reward", -1), 1000);
    EXPECT_EQ(prefs().GetInt("LastSelectID", -1), 3);
    EXPECT_EQ(label(3), "Selected");
    EXPECT_FALSE(shown(item(3) + "/Cost"));
}

TEST_F(ShopTest, CashVideoPaysAHundredOrTellsThereIsNone) {
    OpenShop();
    auto* shop = engine().FindObjectOfType<ShopController>();
    shop->ShopCashRV();  // nothing ready
    // Longer than the one-second grant delay checked below, so a payment that came late would be
    // caught too.
    StepSeconds(1.2);
    EXPECT_EQ(prefs().GetInt("Reward", 0), 0);
    EXPECT_TRUE(engine().FindByPath("AdNotice"));

    engine().services().Get<platform::AdvertService>()->ForceReady(game().content().ads.ForPlacement("ShopCashRV"),
                                                                   true);
    shop->ShopCashRV();
    // The two waits bracket the grant: nothing is paid 0.9 s after the press, and the hundred is
    // there at 1.1 s.
    StepSeconds(0.9);
    EXPECT_EQ(prefs().GetInt("Reward", 0), 0) << "granted a second after the show";
    StepSeconds(0.2);
    EXPECT_EQ(prefs().GetInt("Reward", -1), 100);
    EXPECT_EQ(balance(), "100");
    EXPECT_EQ(EventCount("ShopCashRV_Purchased"), 1);
}

}  // namespace
}  // namespace game
