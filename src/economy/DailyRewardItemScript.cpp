/*
 * Grants one day's prize and paints that day's tile. The prize type decides where rewardAmount
 * goes: the saved cash, a skin's owned and selected records, or the saved progression; each is
 * stored before the display that shows it is refreshed. Colours come from the daily reward
 * manager, and a missing manager, player or image costs only its visual part.
 */
#include "economy/DailyRewardItemScript.h"

#include "arena/slimeCharacter.h"
#include "core/GameContext.h"
#include "economy/CoinsReward.h"
#include "economy/DailyRewardManager.h"
#include "core/SaveKeys.h"
#include "platform/ClassInfo.h"
#include "platform/ui/Image.h"
#include "platform/ui/Shadow.h"
#include "round/StarSystem.h"

namespace game {

const platform::ClassInfo& DailyRewardItemScript::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<DailyRewardItemScript>("DailyRewardItemScript", &platform::Behaviour::StaticClass())
            .Field("id", &DailyRewardItemScript::id)
            .Field("rewardAmount", &DailyRewardItemScript::rewardAmount)
            .Field("tickImg", &DailyRewardItemScript::tickImg)
            .Field("crossImg", &DailyRewardItemScript::crossImg)
            .Method("RewardGift", &DailyRewardItemScript::RewardGift)
            .Build();
    return info;
}

// Keeps no record of the claim, so each call pays again. The manager's chest click calls it inside
// a transaction that also stores the claimed day.
void DailyRewardItemScript::RewardGift() {
    auto& prefs = PrefsOf(engine());
    auto* manager = DailyRewardManager::Instance.get();
    auto* player = slimeCharacter::Player.get();
    switch (rewardType) {
        case DailyRewardType::cash:
            if (auto* picture = cashImage.get())
                if (auto* burst = picture->GetComponent<CoinsReward>()) {
                    if (manager) {
                        // The manager's targets replace the burst's own, and must be in place
                        // before Animate reads them.
                        burst->destinaion = manager->coinsDestination;
                        burst->parent = manager->coinsParent;
                    }
                    burst->Animate();
                }
            // Outside the burst's tests, so the cash is paid even when there is no animation to
            // play.
            Add(prefs, SaveKeys::Reward, rewardAmount);
            if (player) player->refreshCash();
            break;
        case DailyRewardType::skin: {
            // Owned and worn together: never wearing a skin that is not owned.
            auto unit = prefs.BeginTransaction();
            Write(prefs, ShopItemPurchasedKey(rewardAmount), 1);
            Write(prefs, SaveKeys::LastSelectID, rewardAmount);
            unit.Commit();
            if (player) player->RefreshSkin();
            break;
        }
        case DailyRewardType::stars:
            Add(prefs, SaveKeys::Progression, rewardAmount);
            if (manager)
                if (auto* bar = manager->starSystem.get()) bar->UpdateStar();
            break;
    }
}

// The highlight uses one colour for both images and one for both shadows, where the plain look has
// four separate ones.
void DailyRewardItemScript::SetOrangeColor() {
    auto* manager = DailyRewardManager::Instance.get();
    if (!manager) return;
    if (auto* i = bgImg.get()) i->color = manager->brightBgClr;
    if (auto* i = dayImg.get()) i->color = manager->brightBgClr;
    if (auto* s = bgShadow.get()) s->effectColor = manager->brightShadowClr;
    if (auto* s = dayShadow.get()) s->effectColor = manager->brightShadowClr;
}

// Undoes SetOrangeColor. The manager applies it to the whole row before highlighting the next day,
// so no old highlight remains.
void DailyRewardItemScript::SetWhiteColor() {
    auto* manager = DailyRewardManager::Instance.get();
    if (!manager) return;
    if (auto* i = bgImg.get()) i->color = manager->bgImgClr;
    if (auto* i = dayImg.get()) i->color = manager->dayImgClr;
    if (auto* s = bgShadow.get()) s->effectColor = manager->bgShadowClr;
    if (auto* s = dayShadow.get()) s->effectColor = manager->dayShadowClr;
}

// Exact opposite of DisableTick. The manager clears the whole row before ticking the claimed days,
// so a row that starts again from day 0 loses its old ticks.
void DailyRewardItemScript::EnableTick() {
    if (auto* c = crossImg.get()) c->SetActive(false);
    if (auto* t = tickImg.get()) t->SetActive(true);
}

void DailyRewardItemScript::DisableTick() {
    if (auto* t = tickImg.get()) t->SetActive(false);
    if (auto* c = crossImg.get()) c->SetActive(true);
}

void DailyRewardItemScript::SetupPanel() {
    // Read for its side of the record only; nothing depends on the value.
    (void)Read(PrefsOf(engine()), DailyRewardItemKey(id));
}

}  // namespace game
