/*
 * Interrupts a round with a panel offering the player extra size, and declines for them when the
 * countdown runs out. OnStart switches the time scale to kFrozenTimeScale; declining, accepting
 * and the grant itself all end in resume, which restores the scale and hides the panel.
 */
#include "round/HalftimeController.h"

#include "arena/slimeCharacter.h"
#include "platform/ui/Text.h"
#include "services/AudioManager.h"
#include "services/DesignEvents.h"
#include "services/Monetization.h"
#include "services/RewardedOffer.h"

namespace game {

const platform::ClassInfo& HalftimeController::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<HalftimeController>("HalftimeController", &platform::Behaviour::StaticClass())
            .Field("timerTxt", &HalftimeController::timerTxt)
            .Method("GetBiggerRV", &HalftimeController::GetBiggerRV)
            .Method("GetBigger_Internal", &HalftimeController::GetBigger_Internal)
            .Build();
    return info;
}

void HalftimeController::OnStart() {
    engine().time().timeScale = kFrozenTimeScale;
    if (AudioManager::instance) AudioManager::instance->PlaySound("Time");
    StartSequence(countDown());
}

platform::Sequence HalftimeController::countDown() {
    for (int n = kCountFrom;; --n) {
        if (auto* label = timerTxt.get()) label->text = std::to_string(n);
        // Zero is shown before the loop ends and gets no wait of its own: counting from 3 would
        // show 3, 2, 1, 0 with three waits.
        if (n == 0) break;
        co_await platform::WaitSeconds(kStepSeconds);
    }
    NoThanks(true);
}

void HalftimeController::GetBiggerRV() {
    // This offer does not ask first whether a video is ready; with none shown, no grant.
    ShowRewardedAndGrant(*this, "GetBiggerRV", "GetBigger_Internal");
    NoThanks(false);
}

void HalftimeController::GetBigger_Internal() {
    // The player's slime is gone if it was eaten in the second before the grant.
    if (auto* player = slimeCharacter::Player.get()) {
        auto& t = player->transform();
        t.setLocalScale(t.localScale() + platform::Vec3(kGrowBy));
        player->addPoints(kBonusPoints);
    }
    DesignEvent(engine(), "GetBigger_RV_Purchased");
    resume();
}

void HalftimeController::NoThanks(bool s) {
    if (s) OrvaneSDK::Monetization::ShowInterstitial(engine(), "GetBiggerPanel");
    resume();
}

void HalftimeController::resume() {
    // Can run twice for one accepted offer, from NoThanks and from the grant. Fixed values rather
    // than toggles let the second call repeat the first.
    engine().time().timeScale = 1.f;
    object().SetActive(false);
}

void HalftimeController::OrvaneSDK_OnRewardedVideoSuccess(const std::string& s) {
    if (s == "GetBiggerRV") GetBigger_Internal();
}

}  // namespace game
