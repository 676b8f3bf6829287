#pragma once
// The home screen behind the upgrades, toggles, name field and play button. In play
// scenes it is present too, and the countdown hands the round over through TapToPlay.
// The buttons call its entry points; how the settings switches, the play button's place and
// the shop badge work lives beside it (SettingsToggles.h, PlayButton.h, ShopBadge.h).
#include <string>
#include <vector>

#include "platform/Engine.h"

namespace platform {
class Button;
class InputField;
class ParticleSystem;
class Text;
}  // namespace platform

namespace game {

class CoinsReward;
class ModePopupController;
class ShopController;

class UpgradeManager : public platform::Behaviour {
    PLATFORM_CLASS(UpgradeManager)
public:
    platform::Ref<platform::SceneObject> LoadingScreen;
    platform::Ref<platform::InputField> inputName;
    platform::Ref<platform::SceneObject> cashRVBtn;
    platform::Ref<platform::SceneObject> VibrationOffImg;
    platform::Ref<platform::SceneObject> SoundOffImg;  // may be empty
    platform::Ref<platform::Text> selectedModeText;    // may be empty
    std::vector<std::string> modeNames;                // shown there, by playing mode

    // The three upgrades: One is speed, Two is score, Three is cash.
    platform::Ref<platform::Button> speedBtn, scoreBtn, cashBtn;
    platform::Ref<platform::SceneObject> RVButtonOne, RVButtonTwo, RVButtonThree;     // video marks
    platform::Ref<platform::SceneObject> cashImageOne, cashImageTwo, cashImageThree;  // cash icons
    platform::Ref<platform::Text> levelTextOne, levelTextTwo, levelTextThree;
    platform::Ref<platform::Text> cashTextOne, cashTextTwo, cashTextThree;
    std::vector<int> costs;  // price by level, shared by the three upgrades
    platform::Ref<platform::ParticleSystem> cashParticle, ScoreParticle;  // may be empty
    platform::Ref<platform::SceneObject> startBiggerBtn;
    platform::Ref<platform::SceneObject> playButtonGO;
    float playButtonOffset = -160.f;
    platform::Ref<CoinsReward> coinsRewardRV;      // the cash video's coin burst
    platform::Ref<ModePopupController> modePopup;  // introduces a newly opened mode
    platform::Ref<platform::SceneObject> shopPanel;
    platform::Ref<platform::SceneObject> shopNotif;  // the shop button's badge
    platform::Ref<platform::Text> notifTxt;          // the number on it
    platform::Ref<ShopController> shopC;

    void OnStart() override;
    // Adverts finish loading after the home screen is built, and an advert that is shown
    // stops being ready: whenever the upgrade adverts' readiness changes while the screen
    // shows, the upgrade area is rebuilt for it.
    void OnUpdate() override;

    // The play button: vibrate, wait 0.5 s, show the loading screen (which takes the game into
    // the play scene), store the typed name and start the player's slime. Once only.
    void EnterPlayMode();
    // Called by a play scene's countdown when it ends: the player's slime starts its round.
    void TapToPlay();

    // The settings toggles: vibration (stored inverted) and sound.
    void VibrationButton();
    void SoundButton();
    void ChangeSelectedText();

    // On the home screen, at displayed levels 4 and 6, introduce the Time and VS modes, once.
    void CheckMode();
    // The shop button's badge: how many skins the player could buy right now.
    void RefreshShopBtn();
    int GetNotifAmount() const;
    void ShopButton();

    // Upgrade buttons: buy with cash, or with a video in video mode.
    void SpeedButton();
    void ScoreButton();
    void CashButton();
    void PurchaseSpeed(int purchaseAmount, int lvl);
    void PurchaseScore(int purchaseAmount, int lvl);
    void PurchaseCash(int purchaseAmount, int lvl);
    void PurchaseSpeed_internal();
    void PurchaseScore_internal();
    void PurchaseCash_internal();
    // Rebuilds the upgrade area: levels, prices, what can be bought, video modes.
    void SetProgress();
    int GetCurrentCoins() const;
    void DecrementCash(int amount);
    int GetCurrentLevel() const;
    bool IsRewardedVideoReady(const std::string& vID) const;
    bool IsRewardedVideoReady(const std::string& vid1, const std::string& vid2, const std::string& vid3) const;

    // Start the next level bigger, for a video.
    void StartBiggerRV();
    void StartBiggerRV_internal();

    // The free-cash button: 100 cash for a rewarded video, granted 1 s after the show.
    void CashRVButton();
    void CashRVButton_Internal();
    // Reward dispatch by placement name; nothing in the game calls it.
    void OrvaneSDK_OnRewardedVideoSuccess(const std::string& s);

private:
    struct Upgrade;
    Upgrade upgrade(int which);
    void press(int which);
    void purchase(int which, int purchaseAmount, int lvl);
    void grant(int which);
    int priceAt(int level) const;

    platform::Sequence WaitForStart();
    void hideOffers();
    bool enterd = false;
    // Videos shown whose grants are still due: play waits for them, so a reward is never lost
    // to the scene load.
    int grantsDue = 0;
    void grantArrived() { grantsDue = grantsDue > 0 ? grantsDue - 1 : 0; }
    int upgradeCount = 0;
    int oneRV = 0, twoRV = 0, threeRV = 0;
    // Whether the three upgrade adverts were ready when the upgrade area was last built.
    bool upgradeVideosReady() const;
    bool builtWithVideos_ = false;
    bool onHomeScreen_ = false;
};

}  // namespace game
