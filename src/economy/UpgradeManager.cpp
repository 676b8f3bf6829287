/*
 * Drives the home screen: three upgrades paid with cash or a video, the reward videos, the shop
 * badge, the name field and the way into play. A button goes through press() to purchase(), which
 * either writes cash and level together or shows a video whose reward comes back later through
 * grant(). SetProgress() derives the state of the upgrade buttons from saved levels, balance and
 * video readiness, so it runs after each upgrade. grantsDue counts rewards still on their way;
 * WaitForStart() holds the scene change until it is 0.
 */
#include "economy/UpgradeManager.h"

#include "arena/slimeCharacter.h"
#include "core/SceneIndices.h"
#include "core/GameContext.h"
#include "economy/HomePopups.h"
#include "economy/PlayButton.h"
#include "economy/SettingsToggles.h"
#include "economy/ShopBadge.h"
#include "core/SaveKeys.h"
#include "platform/ClassInfo.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "services/AdUnitIDManager.h"
#include "services/Monetization.h"
#include "platform/ui/Text.h"
#include "services/AudioManager.h"
#include "round/GameMode.h"
#include "services/DesignEvents.h"
#include "services/RewardedOffer.h"
#include "economy/CoinsReward.h"
#include "economy/ShopController.h"
#include "economy/ModePopupController.h"

namespace game {

// The grant methods are registered under the same strings that the video calls pass along, so
// renaming one means changing both places.
const platform::ClassInfo& UpgradeManager::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<UpgradeManager>("UpgradeManager", &platform::Behaviour::StaticClass())
            .Field("LoadingScreen", &UpgradeManager::LoadingScreen)
            .Field("inputName", &UpgradeManager::inputName)
            .Field("enterd", &UpgradeManager::enterd)
            .Method("TapToPlay", &UpgradeManager::TapToPlay)
            .Field("cashRVBtn", &UpgradeManager::cashRVBtn)
            .Field("VibrationOffImg", &UpgradeManager::VibrationOffImg)
            .Field("SoundOffImg", &UpgradeManager::SoundOffImg)
            .Field("selectedModeText", &UpgradeManager::selectedModeText)
            .Field("costs", &UpgradeManager::costs)
            .Field("upgradeCount", &UpgradeManager::upgradeCount)
            .Field("oneRV", &UpgradeManager::oneRV)
            .Field("twoRV", &UpgradeManager::twoRV)
            .Field("threeRV", &UpgradeManager::threeRV)
            .Field("playButtonOffset", &UpgradeManager::playButtonOffset)
            .Method("SpeedButton", &UpgradeManager::SpeedButton)
            .Method("ScoreButton", &UpgradeManager::ScoreButton)
            .Method("CashButton", &UpgradeManager::CashButton)
            .Method("PurchaseSpeed_internal", &UpgradeManager::PurchaseSpeed_internal)
            .Method("PurchaseScore_internal", &UpgradeManager::PurchaseScore_internal)
            .Method("PurchaseCash_internal", &UpgradeManager::PurchaseCash_internal)
            .Method("StartBiggerRV", &UpgradeManager::StartBiggerRV)
            .Method("StartBiggerRV_internal", &UpgradeManager::StartBiggerRV_internal)
            .Method("VibrationButton", &UpgradeManager::VibrationButton)
            .Method("SoundButton", &UpgradeManager::SoundButton)
            .Method("EnterPlayMode", &UpgradeManager::EnterPlayMode)
            .Method("CashRVButton", &UpgradeManager::CashRVButton)
            .Method("CashRVButton_Internal", &UpgradeManager::CashRVButton_Internal)
            .Field("coinsRewardRV", &UpgradeManager::coinsRewardRV)
            .Field("shopPanel", &UpgradeManager::shopPanel)
            .Field("shopNotif", &UpgradeManager::shopNotif)
            .Field("notifTxt", &UpgradeManager::notifTxt)
            .Method("CheckMode", &UpgradeManager::CheckMode)
            .Method("RefreshShopBtn", &UpgradeManager::RefreshShopBtn)
            .Method("ShopButton", &UpgradeManager::ShopButton)
            .Build();
    return info;
}

void UpgradeManager::OnStart() {
    // On other scenes onHomeScreen_ keeps its initial value and none of the home setup runs.
    if (engine().scenes().activeBuildIndex() != kHomeScene) return;
    onHomeScreen_ = true;
    CheckMode();
    RefreshShopBtn();
    // A start-bigger reward is only ever carried from the home screen straight into play.
    Write(PrefsOf(engine()), SaveKeys::StartBigger, 0);
    if (auto* player = slimeCharacter::Player.get()) player->refreshCash();
    auto& prefs = PrefsOf(engine());
    // The placeholder shows "Your Name..." itself, so a player never has to delete it.
    if (auto* field = inputName.get()) {
        const std::string name = ReadPlayerName(prefs);
        if (name != SaveKeys::PlayerName.defaultValue) field->setText(name);
    }
    ShowSettingsMarks(prefs, VibrationOffImg.get(), SoundOffImg.get());
    SetProgress();
    ChangeSelectedText();
}

// Compares readiness with the value SetProgress() last used, so the buttons are rebuilt only when
// the videos become ready or stop being ready, not on each frame.
void UpgradeManager::OnUpdate() {
    if (onHomeScreen_ && upgradeVideosReady() != builtWithVideos_) SetProgress();
}

void UpgradeManager::EnterPlayMode() {
    // Nothing in this class clears the flag, so a second press, or a start-bigger grant that
    // arrives after Play, does not start a second sequence.
    if (enterd) return;
    enterd = true;
    // Nothing bought from here on could be granted: the scene load would swallow it.
    hideOffers();
    StartSequence(WaitForStart());
}

// Leaves the home screen in order: a short pause, any grants still due, the loading screen, the
// name, then the game. The name is saved before StartTheGame(), because this screen may not live
// on after it.
platform::Sequence UpgradeManager::WaitForStart() {
    if (GameMode::i) GameMode::i->Vibrate(15);
    co_await platform::WaitSeconds(0.5f);
    // A start-bigger video shown just before Play grants its reward first.
    co_await platform::WaitUntil([this] { return grantsDue == 0; });
    if (auto* screen = LoadingScreen.get()) screen->SetActive(true);
    // The only place in this class that saves the name, so text typed without pressing Play is not
    // kept.
    if (auto* field = inputName.get()) Write(PrefsOf(engine()), SaveKeys::PlayerName, field->text());
    if (auto* player = slimeCharacter::Player.get()) player->StartTheGame();
}

void UpgradeManager::TapToPlay() {
    if (auto* player = slimeCharacter::Player.get()) player->ReadyToStart();
}

void UpgradeManager::VibrationButton() {
    auto& prefs = PrefsOf(engine());
    FlipVibration(prefs, VibrationOffImg.get());
}

void UpgradeManager::SoundButton() {
    auto& prefs = PrefsOf(engine());
    FlipSound(prefs, SoundOffImg.get(), AudioManager::instance);
}

void UpgradeManager::ChangeSelectedText() {
    auto* label = selectedModeText.get();
    if (!label || !GameMode::i) return;
    // The cast to an unsigned type makes a negative mode a huge index, so the one bounds check
    // below covers both ends. A mode without a name leaves the label as it was.
    const auto mode = static_cast<std::size_t>(GameMode::i->_playingMode);
    if (mode < modeNames.size()) label->text = modeNames[mode];
}

void UpgradeManager::CashRVButton() {
    // The callback captures a Ref to the button alone, so it does not depend on this object still
    // being there.
    platform::Ref<platform::SceneObject> button = cashRVBtn;
    // The result goes into grantsDue, so a Play press made meanwhile waits for the coins to be
    // granted.
    grantsDue += OfferRewarded(*this, "CashRV", "CashRVButton_Internal", [button] {
        if (auto* b = button.get()) b->SetActive(false);
    });
    RefreshShopBtn();
}

// Reached by name from the offer or through the video success callback. Reporting the grant comes
// first, and the balance is raised before the player's cash display is refreshed.
void UpgradeManager::CashRVButton_Internal() {
    grantArrived();
    Add(PrefsOf(engine()), SaveKeys::Reward, 100);
    if (auto* burst = coinsRewardRV.get()) burst->Animate();
    if (auto* player = slimeCharacter::Player.get()) player->refreshCash();
    DesignEvent(engine(), "CashEXT_RV_Purchased");
    RefreshShopBtn();
}

void UpgradeManager::CheckMode() {
    if (engine().scenes().activeBuildIndex() != kHomeScene) return;
    auto& prefs = PrefsOf(engine());
    // GetCurrentLevel() is one above the stored value, so the checks for 4 and 6 match a stored
    // CurrentLevel of 3 and 5.
    const int level = GetCurrentLevel();
    auto* popup = modePopup.get();
    if (level == 4 && Read(prefs, SaveKeys::ShownTimePopup) != 1) {
        // The mark is written even when no popup is set, so each popup gets one chance per save.
        // Starting the home screen again at the same level does not repeat it.
        Write(prefs, SaveKeys::ShownTimePopup, 1);
        if (popup) popup->SetMode(1), HomePopups::Opened(engine(), popup->object());
    }
    if (level == 6 && Read(prefs, SaveKeys::ShownVsPopup) != 1) {
        Write(prefs, SaveKeys::ShownVsPopup, 1);
        if (popup) popup->SetMode(2), HomePopups::Opened(engine(), popup->object());
    }
}

// Without a shop controller the count is 0, so the badge can still be refreshed.
int UpgradeManager::GetNotifAmount() const {
    auto* shop = shopC.get();
    return shop ? shop->GetNotifAmount() : 0;
}

void UpgradeManager::RefreshShopBtn() {
    // Several methods call this without looking at the scene, so the check for the home screen
    // sits here.
    if (engine().scenes().activeBuildIndex() != kHomeScene) return;
    const int n = GetNotifAmount();
    ShowShopBadge(shopNotif.get(), notifTxt.get(), n);
}

void UpgradeManager::ShopButton() {
    if (auto* panel = shopPanel.get()) panel->SetActive(true);
}

// Matches a finished video to its grant by placement name. The strings have to agree with those in
// upgrade() and in the two offer calls; an unknown name is ignored.
void UpgradeManager::OrvaneSDK_OnRewardedVideoSuccess(const std::string& s) {
    if (s == "CashRV") CashRVButton_Internal();
    if (s == "StartBiggerRV") StartBiggerRV_internal();
    if (s == "CashUpgradeRV") PurchaseCash_internal();
    if (s == "SpeedUpgradeRV") PurchaseSpeed_internal();
    if (s == "ScoreUpgradeRV") PurchaseScore_internal();
}

// --- upgrades -------------------------------------------------------------------------------

struct UpgradeManager::Upgrade {
    // The key of the saved level, which is also the index of the next price in costs.
    IntKey level;
    // Points at oneRV, twoRV or threeRV: 1 means the button offers a video, 0 means it takes cash.
    // Being a pointer, it lets a write through a copied row reach the manager's own field.
    int* videoMode;
    // The pointers from here to priceText are taken from references when upgrade() runs and may be
    // null. Ask for a new row each time instead of keeping one across frames.
    platform::Button* button;
    platform::SceneObject* videoMark;
    platform::SceneObject* cashImage;
    platform::Text* levelText;
    platform::Text* priceText;
    // The video's placement, the registered method that grants its reward, and the event that
    // grant() logs.
    const char* placement;
    const char* grant;
    const char* event;
};

// Gathers everything that differs between the three upgrades, so the rest of the code can loop
// over 0, 1 and 2. The rows are filled by position and must follow the order of the struct's
// fields; any other index gives the cash upgrade.
UpgradeManager::Upgrade UpgradeManager::upgrade(int which) {
    switch (which) {
        case 0:
            return {SaveKeys::SpeedLevel,     &oneRV,
                    speedBtn.get(),           RVButtonOne.get(),
                    cashImageOne.get(),       levelTextOne.get(),
                    cashTextOne.get(),        "SpeedUpgradeRV",
                    "PurchaseSpeed_internal", "SpeedRV_Purchased"};
        case 1:
            return {SaveKeys::ScoreLevel,     &twoRV,
                    scoreBtn.get(),           RVButtonTwo.get(),
                    cashImageTwo.get(),       levelTextTwo.get(),
                    cashTextTwo.get(),        "ScoreUpgradeRV",
                    "PurchaseScore_internal", "ScoreRV_Purchased"};
        default:
            return {SaveKeys::CashLevel,     &threeRV,
                    cashBtn.get(),           RVButtonThree.get(),
                    cashImageThree.get(),    levelTextThree.get(),
                    cashTextThree.get(),     "CashUpgradeRV",
                    "PurchaseCash_internal", "CashRV_Purchased"};
    }
}

// The price of the next level; none (-1) once an upgrade has reached the end of the list.
int UpgradeManager::priceAt(int level) const {
    // With costs of 100, 250 and 500, level 0 pays 100, level 2 pays 500 and level 3 gives -1.
    // Callers must test for a price of at least 0 first, because any balance would seem enough for
    // -1.
    if (level < 0 || level >= static_cast<int>(costs.size())) return -1;
    return costs[static_cast<std::size_t>(level)];
}

int UpgradeManager::GetCurrentCoins() const { return Read(PrefsOf(engine()), SaveKeys::Reward); }

// Does not check the balance, so the caller has to; purchase() does so just before.
void UpgradeManager::DecrementCash(int amount) {
    Write(PrefsOf(engine()), SaveKeys::Reward, GetCurrentCoins() - amount);
}

// The level as counted from 1: a stored 3 gives 4. A live player's value is preferred to the saved
// one.
int UpgradeManager::GetCurrentLevel() const {
    auto* player = slimeCharacter::Player.get();
    return SaturatingAdd(player ? player->CurrentLevel : Read(PrefsOf(engine()), SaveKeys::CurrentLevel), 1);
}

bool UpgradeManager::IsRewardedVideoReady(const std::string& vID) const {
    return OrvaneSDK::Monetization::IsRewardedVideoAvailable(engine(), vID);
}

bool UpgradeManager::IsRewardedVideoReady(const std::string& vid1, const std::string& vid2,
                                          const std::string& vid3) const {
    return IsRewardedVideoReady(vid1) && IsRewardedVideoReady(vid2) && IsRewardedVideoReady(vid3);
}

// The three upgrade videos count as ready only together. If one is missing, or there is no unit
// manager, all the buttons stay with cash.
bool UpgradeManager::upgradeVideosReady() const {
    auto* units = AdUnitIDManager::Instance.get();
    return units && IsRewardedVideoReady(units->CashUpgradeRV, units->SpeedUpgradeRV, units->ScoreUpgradeRV);
}

// Works in two passes: the first sets every button as if only cash existed, the second decides
// which of them turn to video. It can be called at any time, as it starts from the saved values.
void UpgradeManager::SetProgress() {
    RefreshShopBtn();
    auto& prefs = PrefsOf(engine());
    const int coins = GetCurrentCoins();
    auto affordable = [&](int which) {
        const int price = priceAt(Read(prefs, upgrade(which).level));
        return price >= 0 && coins >= price;
    };
    auto setCashMode = [&](Upgrade u, bool canBuy) {
        if (u.button) u.button->interactable = canBuy;
    };
    // Has to finish first, because the second loop reads interactable as the answer to whether the
    // balance covers the price.
    for (int which = 0; which < 3; ++which) {
        Upgrade u = upgrade(which);
        const int level = Read(prefs, u.level);
        const int price = priceAt(level);
        if (u.levelText)
            u.levelText->text = FillCaption(ContentOf(engine()).texts.captions.level, std::to_string(level));
        if (u.priceText) u.priceText->text = price >= 0 ? std::to_string(price) : "MAX";
        setCashMode(u, affordable(which));
    }
    if (auto* player = slimeCharacter::Player.get()) player->refreshCash();

    const bool videosReady = upgradeVideosReady();
    builtWithVideos_ = videosReady;
    for (int which = 0; which < 3; ++which) {
        Upgrade u = upgrade(which);
        const bool maxed = priceAt(Read(prefs, u.level)) < 0;
        // With a price of 250 and 120 coins the first pass left the button off, so it turns to
        // video; with 300 coins it stays as it is. Exactly two cash purchases turn every upgrade
        // that still has a price. When neither condition holds, the mode keeps its earlier value.
        if (videosReady && !maxed && (upgradeCount == 2 || !(u.button && u.button->interactable))) *u.videoMode = 1;
        // Without videos, or at the end of the price list, the button must fall back to cash, or
        // it would offer a video that cannot be shown or has nothing to grant.
        if (!videosReady || maxed) *u.videoMode = 0;
        const bool video = *u.videoMode == 1;
        if (u.videoMark) u.videoMark->SetActive(video);
        if (u.cashImage) u.cashImage->SetActive(!video);
        if (u.priceText) u.priceText->object().SetActive(!video);
        // A video costs no coins, so the button works whatever the balance.
        if (video && u.button) u.button->interactable = true;
        if (!video) setCashMode(u, affordable(which));
    }
    if (auto* b = cashRVBtn.get()) b->SetActive(false);
    if (auto* b = startBiggerBtn.get()) b->SetActive(videosReady);
    // Play shifts only while the start-bigger button is shown, and returns to offset 0 when that
    // button is hidden.
    MovePlayButton(playButtonGO.get(), videosReady ? playButtonOffset : 0.f);
    // Comes after the loops, which may have switched buttons back on. A grant that arrives while
    // WaitForStart() is waiting passes through here and must not reopen the offers.
    if (enterd) hideOffers();
    RefreshShopBtn();
}

// Handles one press on an upgrade button: try to buy, rebuild the buttons, then play that
// upgrade's feedback.
void UpgradeManager::press(int which) {
    Upgrade u = upgrade(which);
    // Level and price are read together and handed on, so the price paid belongs to the level
    // being left.
    const int level = Read(PrefsOf(engine()), u.level);
    const int price = priceAt(level);
    // A maxed upgrade has price -1 and buys nothing. In video mode the balance is not asked for.
    if (price >= 0 && (*u.videoMode == 1 || GetCurrentCoins() >= price)) purchase(which, price, level);
    SetProgress();
    if (GameMode::i) GameMode::i->Vibrate(20);
    auto* audio = AudioManager::instance.get();
    switch (which) {
        case 0:
            if (auto* player = slimeCharacter::Player.get()) player->ResizeSlime();
            if (audio) audio->PlaySound("Win");
            break;
        case 1:
            if (auto* p = ScoreParticle.get()) p->Play();
            if (audio) audio->PlaySound("Win");
            break;
        default:
            if (auto* p = cashParticle.get()) p->Play();
            if (audio) {
                audio->PlaySound("Cash");
                audio->PlaySound("CoinDrop");
            }
            break;
    }
}

// In video mode the amount and level are unused: nothing changes now, and grant() raises the level
// when the reward arrives.
void UpgradeManager::purchase(int which, int purchaseAmount, int lvl) {
    Upgrade u = upgrade(which);
    if (*u.videoMode == 1) {
        grantsDue += ShowRewardedAndGrant(*this, u.placement, u.grant);
        return;
    }
    // Repeats the check from press(), because PurchaseSpeed and its siblings come here directly
    // with their own amounts.
    if (GetCurrentCoins() < purchaseAmount) return;
    // Counts cash purchases only. The second one makes it 2, and the SetProgress() below then
    // turns the upgrades to video if the videos are ready.
    ++upgradeCount;
    {  // the cash and the level land together or not at all
        auto unit = PrefsOf(engine()).BeginTransaction();
        DecrementCash(purchaseAmount);
        // With 400 coins, level 1 and a price of 250, the save ends up with 150 coins and level 2.
        Write(PrefsOf(engine()), u.level, lvl + 1);
        unit.Commit();
    }
    SetProgress();
}

// Gives the level a video has earned, without taking coins. The level is read again here, since it
// may have changed while the video ran.
void UpgradeManager::grant(int which) {
    grantArrived();
    Upgrade u = upgrade(which);
    // Two video presses inside the grant's second schedule two grants: the second must not
    // raise the level past the end of the price list.
    if (priceAt(Read(PrefsOf(engine()), u.level)) >= 0) Add(PrefsOf(engine()), u.level, 1);
    SetProgress();
    DesignEvent(engine(), u.event);
    RefreshShopBtn();
}

// These indices have to match the cases in upgrade(): 0 speed, 1 score, 2 cash.
void UpgradeManager::SpeedButton() { press(0); }
void UpgradeManager::ScoreButton() { press(1); }
void UpgradeManager::CashButton() { press(2); }
// These three take price and level from the caller, and only the balance is checked, so the caller
// must pass a matching pair.
void UpgradeManager::PurchaseSpeed(int purchaseAmount, int lvl) { purchase(0, purchaseAmount, lvl); }
void UpgradeManager::PurchaseScore(int purchaseAmount, int lvl) { purchase(1, purchaseAmount, lvl); }
void UpgradeManager::PurchaseCash(int purchaseAmount, int lvl) { purchase(2, purchaseAmount, lvl); }
// Targets of the upgrade videos, reached by registered name or through the success callback above.
void UpgradeManager::PurchaseSpeed_internal() { grant(0); }
void UpgradeManager::PurchaseScore_internal() { grant(1); }
void UpgradeManager::PurchaseCash_internal() { grant(2); }

void UpgradeManager::StartBiggerRV() {
    if (enterd) return;  // play is already on its way: a grant now could not be kept
    // The callback may run after this object is gone, so it holds a Ref and gives up when that is
    // empty.
    platform::Ref<UpgradeManager> self = this;
    grantsDue += OfferRewarded(*this, "StartBiggerRV", "StartBiggerRV_internal", [self] {
        auto* u = self.get();
        if (!u) return;
        if (auto* b = u->startBiggerBtn.get()) b->SetActive(false);
        MovePlayButton(u->playButtonGO.get(), 0);
        if (auto* player = slimeCharacter::Player.get()) player->ShowAdNA();
    });
}

// The order matters: the grant is reported first, since the start sequence waits for grantsDue to
// reach 0, and the reward is saved before play begins. If Play was already pressed,
// EnterPlayMode() returns at once and the waiting sequence goes on with the reward in place.
void UpgradeManager::StartBiggerRV_internal() {
    grantArrived();
    Write(PrefsOf(engine()), SaveKeys::StartBigger, 1);
    EnterPlayMode();
    DesignEvent(engine(), "StartBiggerRV_Purchased");
}

// Called on entering play and again by SetProgress() while the start is pending. The upgrade
// buttons stay visible but take no presses, and Play returns to its unshifted place.
void UpgradeManager::hideOffers() {
    if (auto* b = startBiggerBtn.get()) b->SetActive(false);
    if (auto* b = cashRVBtn.get()) b->SetActive(false);
    for (int which = 0; which < 3; ++which)
        if (auto* b = upgrade(which).button) b->interactable = false;
    MovePlayButton(playButtonGO.get(), 0);
}

}  // namespace game
