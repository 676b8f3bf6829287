#pragma once
// The skins shop on the home screen: its items, the balance shown inside it, the cash video,
// and the count of skins the player could buy right now (the shop button's badge).
#include <vector>

#include "platform/Engine.h"

namespace platform {
class Text;
}

namespace game {

class CoinsReward;
class ShopItemScript;
class UpgradeManager;

class ShopController : public platform::Behaviour {
    PLATFORM_CLASS(ShopController)
public:
    // What a shop item shows and costs.
    struct Items {
        int price = 0;
        platform::Ref<platform::SceneObject> costGO;  // price display; its first child holds the label
        platform::Ref<platform::Text> selectTxt;      // "Select" or "Selected" once owned

        int Price() const { return price; }
        platform::SceneObject* CostGO() const { return costGO.get(); }
        platform::Text* SelectTxt() const { return selectTxt.get(); }
    };

    std::vector<platform::Ref<ShopItemScript>> items;
    platform::Ref<platform::Text> costText;  // the balance inside the shop
    platform::Ref<UpgradeManager> upgrade;
    platform::Ref<CoinsReward> cashBtnRV;  // coin burst of the cash video
    std::string selectText = "Select";
    std::string selectedText = "Selected";

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void RefreshCash();
    void SetupShop();
    // Every item but `last` shows "Select" (when owned).
    void DeselectAll(ShopItemScript* last);
    bool IsRewardedVideoAvailable() const;
    void ShopCashRV();
    void ShopCash_Internal();
    void OrvaneSDK_OnRewardedVideoSuccess(const std::string& s);
    // Skins not owned whose price the balance covers.
    int GetNotifAmount() const;
    // Whether the player owns a skin. The default skin (id 0) is owned by everyone, even
    // before any shop has been created to write that down.
    static bool IsOwned(platform::Engine& engine, int skinId);
};

}  // namespace game
