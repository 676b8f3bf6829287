#include "economy/ShopItemScript.h"

#include "arena/slimeCharacter.h"
#include "core/GameContext.h"
#include "core/SaveKeys.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Text.h"
#include "services/SimpleFlash.h"

namespace game {

const platform::ClassInfo& ShopItemScript::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<ShopItemScript>("ShopItemScript", &platform::Behaviour::StaticClass())
            .Field("purchasedInt", &ShopItemScript::purchasedInt)
            .Field("id", &ShopItemScript::id)
            .Method("PurchasedButton", &ShopItemScript::PurchasedButton)
            .Method("SelectThisSkin", &ShopItemScript::SelectThisSkin)
            .Method("RefreshCash", &ShopItemScript::RefreshCash)
            .Build();
    return info;
}

bool ShopItemScript::owned() const { return ShopController::IsOwned(engine(), id); }

void ShopItemScript::OnStart() {
    if (auto* cost = data.CostGO())
        if (auto* first = cost->child(0))
            if (auto* label = first->GetComponent<platform::Text>()) label->text = std::to_string(data.price);
    SetPurchased(!owned());
}

void ShopItemScript::SetPurchased(bool purchased) {
    // `purchased` true means "show the price" (the caller passes "not owned").
    if (auto* cost = data.CostGO()) cost->SetActive(purchased);
    if (auto* label = data.SelectTxt()) label->object().SetActive(!purchased);
    purchasedInt = purchased ? 0 : 1;
    if (!purchased) SelectThis(Read(PrefsOf(engine()), SaveKeys::LastSelectID) == id);
}

void ShopItemScript::SelectThis(bool select) {
    if (!owned()) return;
    if (auto* cost = data.CostGO()) cost->SetActive(false);
    auto* label = data.SelectTxt();
    if (label) label->object().SetActive(true);
    auto* shop = shopController.get();
    if (select && shop) shop->DeselectAll(this);
    if (label) label->text = select ? (shop ? shop->selectedText : "Selected") : (shop ? shop->selectText : "Select");
}

void ShopItemScript::PurchasedButton() {
    auto& prefs = PrefsOf(engine());
    // Ownership is read again here: a skin granted since the item started (daily chest, wheel,
    // unlock offer) is equipped, never bought a second time.
    if (purchasedInt == 0 && owned()) SetPurchased(false);
    if (purchasedInt == 1) {
        if (Read(prefs, SaveKeys::LastSelectID) == id) return;
        Write(prefs, SaveKeys::LastSelectID, id);
        SelectThisSkin();
        SelectThis(true);
    } else {
        const int balance = GetCurrentCoins();
        if (balance < data.price) return;
        {  // cash, ownership and selection land together or not at all
            auto unit = prefs.BeginTransaction();
            Write(prefs, SaveKeys::LastSelectID, id);
            Write(prefs, ShopItemPurchasedKey(id), 1);
            Write(prefs, SaveKeys::Reward, balance - data.price);
            if (!unit.Commit()) return;
        }
        purchasedInt = 1;
        SelectThisSkin();
        SelectThis(true);
    }
    RefreshCash();
}

int ShopItemScript::GetCurrentCoins() const { return Read(PrefsOf(engine()), SaveKeys::Reward); }

void ShopItemScript::SelectThisSkin() {
    auto* player = slimeCharacter::Player.get();
    if (!player) return;
    player->RefreshSkin();
    // The new look flashes once on the slime, so the change is seen.
    if (auto* flash = player->object().GetComponent<SimpleFlash>()) {
        if (auto* body = player->Body.get()) {
            // A flash cut short does not restore its material: put the old look back first.
            if (flash->flashing())
                if (auto* old = flash->skinMesh.get(); old && old != body)
                    old->setSharedMaterial(flash->originalSkinMaterial);
            flash->skinMesh = body;
            flash->originalSkinMaterial = body->sharedMaterial();
            flash->FlashSkin();
        }
    }
}

void ShopItemScript::RefreshCash() {
    if (auto* shop = shopController.get()) shop->RefreshCash();
}

}  // namespace game
