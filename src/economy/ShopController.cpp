/*
 * Shows and tops up the cash balance, answers who owns a skin and counts the skins within reach.
 * The balance lives in the preferences under SaveKeys::Reward, and RefreshCash copies it to the
 * shop's label and has the player refresh its own. The cash video starts in ShopCashRV and pays
 * out in ShopCash_Internal.
 */
#include "economy/ShopController.h"

#include "arena/slimeCharacter.h"
#include "core/GameContext.h"
#include "economy/CoinsReward.h"
#include "core/SaveKeys.h"
#include "economy/ShopItemScript.h"
#include "economy/UpgradeManager.h"
#include "platform/ClassInfo.h"
#include "platform/ui/Text.h"
#include "services/AdUnitIDManager.h"
#include "services/DesignEvents.h"
#include "services/Monetization.h"
#include "services/RewardedOffer.h"

namespace game {

const platform::ClassInfo& ShopController::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<ShopController>("ShopController", &platform::Behaviour::StaticClass())
            .Field("costText", &ShopController::costText)
            .Method("RefreshCash", &ShopController::RefreshCash)
            .Method("SetupShop", &ShopController::SetupShop)
            .Method("ShopCashRV", &ShopController::ShopCashRV)
            .Method("ShopCash_Internal", &ShopController::ShopCash_Internal)
            .Build();
    return info;
}

void ShopController::OnCreate() {
    // The default skin is owned by everyone, from the first time the shop exists.
    Write(PrefsOf(engine()), ShopItemPurchasedKey(0), 1);
}

void ShopController::OnEnable() {
    RefreshCash();
    if (auto* home = upgrade.get()) home->RefreshShopBtn();
}

// Buying a skin or earning cash in the open shop changes what GetNotifAmount returns, so the shop
// button is refreshed again on closing.
void ShopController::OnDisable() {
    if (auto* home = upgrade.get()) home->RefreshShopBtn();
}

void ShopController::RefreshCash() {
    if (auto* label = costText.get()) label->text = std::to_string(Read(PrefsOf(engine()), SaveKeys::Reward));
    if (auto* player = slimeCharacter::Player.get()) player->refreshCash();
}

void ShopController::SetupShop() { RefreshCash(); }

// Items not yet owned ignore the call, because SelectThis returns early for them. With a null
// `last`, every owned item is deselected.
void ShopController::DeselectAll(ShopItemScript* last) {
    for (auto& ref : items)
        if (auto* item = ref.get(); item && item != last) item->SelectThis(false);
}

bool ShopController::IsRewardedVideoAvailable() const {
    auto* units = AdUnitIDManager::Instance.get();
    return units && OrvaneSDK::Monetization::IsRewardedVideoAvailable(engine(), units->ShopCashRV);
}

void ShopController::ShopCashRV() {
    // The grant is passed as a string that matches the method name registered in StaticClass, so a
    // rename must change both.
    OfferRewarded(*this, "ShopCashRV", "ShopCash_Internal", [] {
        if (auto* player = slimeCharacter::Player.get()) player->ShowAdNA();
    });
}

void ShopController::ShopCash_Internal() {
    DesignEvent(engine(), "ShopCashRV_Purchased");
    if (auto* burst = cashBtnRV.get()) burst->Animate();
    // Add returns the new balance, so a stored 250 puts 350 on the label without a second read.
    const int balance = Add(PrefsOf(engine()), SaveKeys::Reward, 100);
    if (auto* label = costText.get()) label->text = std::to_string(balance);
    if (auto* player = slimeCharacter::Player.get()) player->refreshCash();
}

void ShopController::OrvaneSDK_OnRewardedVideoSuccess(const std::string& s) {
    if (s == "ShopCashRV") ShopCash_Internal();
}

bool ShopController::IsOwned(platform::Engine& engine, int skinId) {
    // Id 0 is tested first, so the default skin needs no stored entry.
    return skinId == 0 || Read(PrefsOf(engine), ShopItemPurchasedKey(skinId)) != 0;
}

int ShopController::GetNotifAmount() const {
    auto& prefs = PrefsOf(engine());
    const int balance = Read(prefs, SaveKeys::Reward);
    int n = 0;
    for (const auto& ref : items) {
        const auto* item = ref.get();
        // Each price is held against the whole balance, not a running remainder: with 500 cash and
        // unowned skins at 300, 400 and 600 the count is 2, though buying one leaves too little
        // for the other.
        if (item && !IsOwned(engine(), item->id) && balance >= item->data.price) ++n;
    }
    return n;
}

}  // namespace game
