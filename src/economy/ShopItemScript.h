#pragma once
// One skin in the shop: shows its price until owned, then "Select" or "Selected"; pressing it
// buys (and equips) or equips the skin.
#include "economy/ShopController.h"
#include "platform/Engine.h"

namespace game {

class ShopItemScript : public platform::Behaviour {
    PLATFORM_CLASS(ShopItemScript)
public:
    ShopController::Items data;
    int purchasedInt = 0;  // 1 while the item shows as owned
    int id = 0;            // the skin it sells
    platform::Ref<ShopController> shopController;

    void OnStart() override;

    void PurchasedButton();
    void SelectThis(bool select);
    // True shows the price; false shows the item as owned.
    void SetPurchased(bool purchased);
    int GetCurrentCoins() const;
    void SelectThisSkin();
    void RefreshCash();
    int GetID() const { return id; }

private:
    bool owned() const;
};

}  // namespace game
