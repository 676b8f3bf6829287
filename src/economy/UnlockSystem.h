#pragma once
// The reward half of the level-complete screen: pays the level's cash with a burst of coins
// once the player claims it, then fills the unlock bar towards the next skin, a picture that
// is revealed over its own black silhouette. Two won levels fill the bar; the fill and the
// skins already offered are saved, so progress carries from level to level. The bar never
// grants the skin itself: the result screen offers it for a video after each step.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Signal.h"
#include "platform/tween/TweenHandle.h"
#include "platform/EngineSlot.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace game {

class UnlockSystem : public platform::Behaviour {
    PLATFORM_CLASS(UnlockSystem)
public:
    // One skin the bar can fill towards, with the picture shown on the bar.
    struct Skins {
        int id = 0;
        std::string displaySprite;                 // the picture's shape
        platform::Color displayColor{1, 1, 1, 1};  // the picture's colour

        int Id() const { return id; }
        const std::string& DisplaySprite() const { return displaySprite; }
    };

    // Coins per claim, and how they fly.
    static constexpr int kCoins = 10;
    static constexpr float kSpringRange = 200;

    static platform::EngineSlot<UnlockSystem> i;

    std::vector<Skins> unlockData;
    platform::Ref<platform::Image> displayImage;
    platform::Ref<platform::Image> blackDisplayImage;
    platform::Ref<platform::Image> ItemImg;
    platform::Ref<platform::SceneObject> Currentitem;
    platform::Ref<platform::SceneObject> AwardBg;
    platform::Ref<platform::Text> percentTxt;
    float CurrentfillAmount = 0;
    float FillTo = 0;
    bool nothing = false;
    int globalID = 0;
    platform::Ref<platform::SceneObject> RewardUI;
    platform::Ref<platform::Button> claimButton;
    platform::Prefab rewardPrefab;
    platform::Ref<platform::SceneObject> Destination;
    platform::Ref<platform::SceneObject> parent;
    platform::Ref<platform::Text> valuetxt;
    platform::Ref<platform::Text> AddedValueText;
    platform::Ref<platform::Text> MultiTxt;
    platform::Ref<platform::Text> GiftPoints;
    int AddReward = 0;
    int MultiPly = 1;
    bool GotGift = false;
    int rewardValue = 0;
    bool RewardAdded = false;
    bool claimed = false;
    int s = 0;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void DoUnlock();
    void climButtonClick();
    void NextLevel();
    void ShowContinueButton();
    void coinComplete(platform::SceneObject* dist);
    void SetupUnlockSystem();
    bool AreSkinsAvailable() const;

    platform::Sequence showing();

private:
    void spawnCoins();
    // Pays the level reward into the balance, once per scene.
    void payReward();
    bool anyCoinFlying() const;

    std::vector<platform::TweenHandle> flights_;
    // The round's end and the won panel, heard by the instance the game reaches as i; the
    // panel's questions about its offer, answered by the bar the panel names.
    platform::Connection roundCash_, roundLost_, wonPanel_, offer_;
};

}  // namespace game
