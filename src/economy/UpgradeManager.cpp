#include "economy/UpgradeManager.h"

#include "arena/slimeCharacter.h"
#include "content/Game.h"
#include "economy/SaveKeys.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "services/AudioManager.h"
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
            .Field("VibrationOffImg", &UpgradeManager::VibrationOffImg)
            .Field("SoundOffImg", &UpgradeManager::SoundOffImg)
            .Field("selectedModeText", &UpgradeManager::selectedModeText)
            .Method("VibrationButton", &UpgradeManager::VibrationButton)
            .Method("SoundButton", &UpgradeManager::SoundButton)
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
    auto& prefs = Prefs();
    // The placeholder shows "Your Name..." itself, so a player never has to delete it.
    if (auto* field = inputName.get()) {
        const std::string name = Read(prefs, SaveKeys::PlayerName);
        if (name != SaveKeys::PlayerName.defaultValue) field->setText(name);
    }
    if (auto* mark = VibrationOffImg.get()) mark->SetActive(Read(prefs, SaveKeys::vibrations) != 0);
    if (auto* mark = SoundOffImg.get()) mark->SetActive(Read(prefs, SaveKeys::Sound) != 1);
    ChangeSelectedText();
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

void UpgradeManager::VibrationButton() {
    auto& prefs = Prefs();
    const bool off = Read(prefs, SaveKeys::vibrations) == 1;
    Write(prefs, SaveKeys::vibrations, off ? 0 : 1);
    if (auto* mark = VibrationOffImg.get()) mark->SetActive(!off);
}

void UpgradeManager::SoundButton() {
    auto& prefs = Prefs();
    if (Read(prefs, SaveKeys::Sound) == 1) {
        Write(prefs, SaveKeys::Sound, 0);
        if (auto* mark = SoundOffImg.get()) mark->SetActive(true);
        if (AudioManager::instance) AudioManager::instance->StopAllSounds();
    } else {
        Write(prefs, SaveKeys::Sound, 1);
        if (auto* mark = SoundOffImg.get()) mark->SetActive(false);
        if (AudioManager::instance) AudioManager::instance->StartBGsounds();
    }
}

void UpgradeManager::ChangeSelectedText() {
    auto* label = selectedModeText.get();
    if (!label || !GameMode::i) return;
    static const char* const kNames[] = {"Classic", "Time", "Versus"};
    label->text = kNames[static_cast<int>(GameMode::i->_playingMode) % 3];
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
