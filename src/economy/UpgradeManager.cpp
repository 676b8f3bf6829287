#include "economy/UpgradeManager.h"

#include "arena/slimeCharacter.h"
#include "content/Game.h"
#include "economy/SaveKeys.h"
#include "platform/ui/InputField.h"
#include "round/GameMode.h"
#include "services/DesignEvents.h"
#include "services/RewardedOffer.h"

namespace game {

const platform::ClassInfo& UpgradeManager::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<UpgradeManager>("UpgradeManager", &platform::Behaviour::StaticClass())
            .Field("LoadingScreen", &UpgradeManager::LoadingScreen)
            .Field("inputName", &UpgradeManager::inputName)
            .Field("enterd", &UpgradeManager::enterd)
            .Method("TapToPlay", &UpgradeManager::TapToPlay)
            .Field("cashRVBtn", &UpgradeManager::cashRVBtn)
            .Method("EnterPlayMode", &UpgradeManager::EnterPlayMode)
            .Method("CashRVButton", &UpgradeManager::CashRVButton)
            .Method("CashRVButton_Internal", &UpgradeManager::CashRVButton_Internal)
            .Build();
    return info;
}

void UpgradeManager::OnStart() {
    if (engine().scenes().activeBuildIndex() != kHomeScene) return;
    // A start-bigger reward is only ever carried from the home screen straight into play.
    Write(Prefs(), SaveKeys::StartBigger, 0);
    if (auto* player = slimeCharacter::Player.get()) player->refreshCash();
    if (auto* field = inputName.get()) {
        const std::string name = Read(Prefs(), SaveKeys::PlayerName);
        if (name != SaveKeys::PlayerName.defaultValue) field->setText(name);
    }
}

void UpgradeManager::EnterPlayMode() {
    if (enterd) return;
    enterd = true;
    StartSequence(WaitForStart());
}

platform::Sequence UpgradeManager::WaitForStart() {
    if (GameMode::i) GameMode::i->Vibrate(15);
    co_await platform::WaitSeconds(0.5f);
    if (auto* screen = LoadingScreen.get()) screen->SetActive(true);
    if (auto* field = inputName.get()) Write(Prefs(), SaveKeys::PlayerName, field->text());
    if (auto* player = slimeCharacter::Player.get()) player->StartTheGame();
}

void UpgradeManager::TapToPlay() {
    if (auto* player = slimeCharacter::Player.get()) player->ReadyToStart();
}

void UpgradeManager::CashRVButton() {
    platform::Ref<platform::SceneObject> button = cashRVBtn;
    OfferRewarded(*this, "CashRV", "CashRVButton_Internal", [button] {
        if (auto* b = button.get()) b->SetActive(false);
    });
}

void UpgradeManager::CashRVButton_Internal() {
    Add(Prefs(), SaveKeys::Reward, 100);
    if (auto* player = slimeCharacter::Player.get()) player->refreshCash();
    DesignEvent("CashEXT_RV_Purchased");
}

void UpgradeManager::OrvaneSDK_OnRewardedVideoSuccess(const std::string& s) {
    if (s == "CashRV") CashRVButton_Internal();
}

}  // namespace game
