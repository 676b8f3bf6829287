/*
 * Runs a prize wheel: a spin turns the rotator at a falling speed, and the segment marker nearest
 * the pin when it stops decides the prize. The prize step notes what was won in members and opens
 * one of three views; the claim and no-thanks handlers then pay from those members, close the view
 * and bring back the buttons for another spin. Cash and points are saved only at that payout, a
 * skin as soon as it is won. Video rewards arrive by name and lead to the same internal methods
 * that the offers name.
 */
#include "economy/FortuneWheelScript.h"

#include <algorithm>
#include <limits>

#include "arena/slimeCharacter.h"
#include "core/GameContext.h"
#include "economy/CoinsReward.h"
#include "economy/DailyRewardManager.h"
#include "economy/HomePopups.h"
#include "core/SaveKeys.h"
#include "platform/ClassInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "round/StarSystem.h"
#include "services/DesignEvents.h"
#include "services/Monetization.h"
#include "services/RewardedOffer.h"

namespace game {

const platform::ClassInfo& FortuneWheelScript::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<FortuneWheelScript>("FortuneWheelScript", &platform::Behaviour::StaticClass())
            .Field("panelGO", &FortuneWheelScript::panelGO)
            .Field("rotator", &FortuneWheelScript::rotator)
            .Field("rotateSpeed", &FortuneWheelScript::rotateSpeed)
            .Field("deacceleration", &FortuneWheelScript::deacceleration)
            .Field("rotated", &FortuneWheelScript::rotated)
            .Field("loadAtLevel", &FortuneWheelScript::loadAtLevel)
            .Field("currentSpeed", &FortuneWheelScript::currentSpeed)
            .Field("dists", &FortuneWheelScript::dists)
            .Field("latestCoinsAmount", &FortuneWheelScript::latestCoinsAmount)
            .Field("latestPointsAmount", &FortuneWheelScript::latestPointsAmount)
            .Field("skinIndex", &FortuneWheelScript::skinIndex)
            .Field("skinBGImg", &FortuneWheelScript::skinBGImg)
            .Field("spinBtn", &FortuneWheelScript::spinBtn)
            .Field("spinBtnRV", &FortuneWheelScript::spinBtnRV)
            .Field("noThanksBtn", &FortuneWheelScript::noThanksBtn)
            .Method("SpinButton", &FortuneWheelScript::SpinButton)
            .Method("SpinRVBtn", &FortuneWheelScript::SpinRVBtn)
            .Method("NoThanksBtn", &FortuneWheelScript::NoThanksBtn)
            .Method("ClaimCashBtn", &FortuneWheelScript::ClaimCashBtn)
            .Method("NoThanksCashBtn", &FortuneWheelScript::NoThanksCashBtn)
            .Method("ClaimPointsBtn", &FortuneWheelScript::ClaimPointsBtn)
            .Method("NoThanksPointsBtn", &FortuneWheelScript::NoThanksPointsBtn)
            .Method("EquipSkinBtn", &FortuneWheelScript::EquipSkinBtn)
            .Method("NoThanksSkinBtn", &FortuneWheelScript::NoThanksSkinBtn)
            .Method("LoadFortuneWheel", &FortuneWheelScript::LoadFortuneWheel)
            .Method("SpinRV_Internal", &FortuneWheelScript::SpinRV_Internal)
            .Method("ClaimCash_Internal", &FortuneWheelScript::ClaimCash_Internal)
            .Method("ClaimPoints_Internal", &FortuneWheelScript::ClaimPoints_Internal)
            .Build();
    return info;
}

namespace {
// An unset reference is skipped, so callers need not test the views and buttons they switch.
void Show(const platform::Ref<platform::SceneObject>& object, bool shown) {
    if (auto* o = object.get()) o->SetActive(shown);
}
void RefreshCash() {
    if (auto* player = slimeCharacter::Player.get()) player->refreshCash();
}
void ShowNoVideoNotice() {
    if (auto* player = slimeCharacter::Player.get()) player->ShowAdNA();
}
// Turns about the local z axis by composing, so x and y stay as they are whatever the angle.
void TurnAboutZ(platform::SceneObject& object, float degrees) {
    auto& t = object.transform();
    t.setLocalRotation(t.localRotation() * platform::EulerDegrees({0, 0, degrees}));
}
// The bar is reached through the daily reward manager; without one, points are still saved but no
// bar is refreshed.
void UpdateStarBar() {
    if (auto* manager = DailyRewardManager::Instance.get())
        if (auto* bar = manager->starSystem.get()) bar->UpdateStar();
}
}  // namespace

void FortuneWheelScript::OnStart() {
    if (auto* player = slimeCharacter::Player.get())
        if (player->CurrentLevel == loadAtLevel) {
            Show(panelGO, true);
            if (auto* panel = panelGO.get()) HomePopups::Opened(engine(), *panel);
        }
}

// Unlike the opening at start, this has no level condition and does not report the panel to
// HomePopups.
void FortuneWheelScript::LoadFortuneWheel() { Show(panelGO, true); }

void FortuneWheelScript::SpinButton() {
    // Marks the free spin as used, so further presses do nothing. In this class SpinRV_Internal is
    // what clears it.
    if (rotated) return;
    rotated = true;
    Spin();
}

void FortuneWheelScript::Spin() {
    if (spinning()) return;  // one spin at a time, whatever presses arrive
    // The draw accumulates over spins; the bounds keep the walk above zero (the wheel always
    // turns) and below a spin that would take minutes.
    rotateSpeed += engine().random().Range(-500.f, 500.f);
    // An overshoot is mirrored back inside rather than pinned to the bound: with a minimum of 500,
    // say, a draw down to 400 becomes 1000 - 400 = 600.
    if (rotateSpeed < minRotateSpeed) rotateSpeed = 2 * minRotateSpeed - rotateSpeed;
    if (rotateSpeed > maxRotateSpeed) rotateSpeed = 2 * maxRotateSpeed - rotateSpeed;
    // Mirroring can overshoot the other bound when the two lie close together, so the clamp has
    // the last word. It needs the minimum to be no greater than the maximum.
    rotateSpeed = std::clamp(rotateSpeed, minRotateSpeed, maxRotateSpeed);
    spinRoutine = StartSequence(SpinCr());
}

// The speed falls evenly, so a spin lasts about (rotateSpeed - 2) / deacceleration seconds: from
// 600, losing 100 a second, just under 6 s. The deacceleration must be above zero for the loop to
// end.
platform::Sequence FortuneWheelScript::SpinCr() {
    Show(spinBtn, false);
    Show(spinBtnRV, false);
    Show(noThanksBtn, false);
    currentSpeed = rotateSpeed;
    while (currentSpeed >= 2) {
        // Frame time scales both the turn and the slowing, so the length of a spin hardly depends
        // on the frame rate.
        const float dt = engine().time().deltaTime;
        if (auto* wheel = rotator.get()) TurnAboutZ(*wheel, dt * currentSpeed);
        currentSpeed -= dt * deacceleration;
        co_await platform::NextFrame();
    }
    currentSpeed = 0;
    const int winner = NearestSegment();
    if (winner >= 0) prizeStep(winner);
}

// A marker's place here is its segment number, from 0 for yellow to 5 for lBlue. The tables in
// prizeStep follow the same order, so the three must change together.
std::array<platform::SceneObject*, 6> FortuneWheelScript::markers() const {
    return {yellowT.get(), redT.get(), greenT.get(), blueT.get(), pinkT.get(), lBlueT.get()};
}

// Measures from the pin to each marker as flight points. Gives -1 when there is no pin or no
// marker at all, and the caller then awards nothing.
int FortuneWheelScript::NearestSegment() {
    dists.clear();
    auto* pin = pinGO.get();
    if (!pin) return -1;
    const platform::Vec2 at = FlightPoint(*pin);
    int best = -1;
    float bestDist = std::numeric_limits<float>::infinity();
    const auto all = markers();
    for (std::size_t k = 0; k < all.size(); ++k) {
        // A missing marker counts as infinitely far: it can never win, yet dists still gets an
        // entry for it and stays in step with the segment numbers.
        const float d = all[k] ? glm::distance(at, FlightPoint(*all[k])) : std::numeric_limits<float>::infinity();
        dists.push_back(d);
        if (d < bestDist) {  // strictly nearer: a tie keeps the earlier segment
            bestDist = d;
            best = static_cast<int>(k);
        }
    }
    return best;
}

void FortuneWheelScript::prizeStep(int segment) {
    const Rewards kinds[6] = {yellowReward, redReward, greenReward, blueReward, pinkReward, lBlueReward};
    const int amounts[6] = {yellowAmount, redAmount, greenAmount, blueAmount, pinkAmount, lBlueAmount};
    // Expects a segment from 0 to 5. The amount is cash, a skin id or points, depending on the
    // kind beside it.
    const int amount = amounts[segment];
    switch (kinds[segment]) {
        case Rewards::cash:
            // Cleared first, so a marker without a CoinsReward does not leave an earlier spin's
            // burst to be played.
            latestCoinsRew = nullptr;
            if (auto* marker = markers()[static_cast<std::size_t>(segment)])
                latestCoinsRew = marker->GetComponent<CoinsReward>();
            latestCoinsAmount = amount;
            RefreshCash();
            if (auto* label = cashRewTxt.get()) label->text = std::to_string(amount);
            showPrize(cashObj.get());
            break;
        case Rewards::skin:
            Write(PrefsOf(engine()), ShopItemPurchasedKey(amount), 1);  // owned from this moment, whatever comes next
            skinIndex = amount;
            if (auto* picture = displayImg.get())
                if (auto* source = (segment == 0 ? yellowImg : greenImg).get()) {
                    picture->sprite = source->sprite;
                    picture->color = source->color;
                }
            showPrize(skinObj.get());
            break;
        case Rewards::points:
            latestPointsAmount = amount;
            if (auto* label = pointsRewTxt.get()) label->text = std::to_string(amount);
            showPrize(pointsObj.get());
            break;
    }
}

void FortuneWheelScript::showPrize(platform::SceneObject* view) {
    // Comes before the light's sequence starts, because that sequence runs only while this object
    // is active. The cash and points handlers also take it as the sign that a prize is waiting.
    Show(skinBGImg, true);
    for (auto* v : {cashObj.get(), skinObj.get(), pointsObj.get()})
        if (v) v->SetActive(v == view);
    // A claim on an earlier prize may have hidden these buttons, so they are turned on for each
    // new one.
    setPrizeButtons(true);
    StartSequence(RotateAwardCr());
}

// Turns the light backwards at 30 degrees a second and ends by itself once a handler hides
// skinBGImg, so nobody has to stop it.
platform::Sequence FortuneWheelScript::RotateAwardCr() {
    while (skinBGImg && skinBGImg->activeInHierarchy()) {
        if (auto* light = awardLight.get()) TurnAboutZ(*light, engine().time().deltaTime * -30.f);
        co_await platform::NextFrame();
    }
}

// Touches only direct children that carry a Button, so the prize's picture and text stay visible
// when a claim handler hides the buttons.
void FortuneWheelScript::setPrizeButtons(bool shown) {
    for (auto* view : {cashObj.get(), pointsObj.get(), skinObj.get()})
        if (view)
            for (const auto& child : view->children())
                if (child->GetComponent<platform::Button>()) child->SetActive(shown);
}

// The free spin button stays hidden: from here the choice is the rewarded spin or leaving.
void FortuneWheelScript::EnableBackBtns() {
    Show(spinBtn, false);
    Show(spinBtnRV, true);
    Show(noThanksBtn, true);
}

// The first factor scales only the coins shown, the second the cash saved. With the 3 and 5 of a
// rewarded claim, a burst of 10 coins and a prize of 100 show 30 coins and pay 500.
void FortuneWheelScript::payCash(int coinsMultiplier, int cashMultiplier) {
    Show(skinBGImg, false);
    if (auto* burst = latestCoinsRew.get()) {
        burst->amount *= coinsMultiplier;
        burst->Animate();
        // Animate has already used the larger count, so it is put back here; otherwise each claim
        // would start from the last one's multiple. The factor must not be zero.
        burst->amount /= coinsMultiplier;
    }
    Add(PrefsOf(engine()), SaveKeys::Reward, cashMultiplier * latestCoinsAmount);
    RefreshCash();
    EnableBackBtns();
}

// A prize of 20 adds 100 with the rewarded factor of 5, and 20 when declined. The total is saved
// before the bar is updated.
void FortuneWheelScript::payPoints(int multiplier) {
    Show(skinBGImg, false);
    Add(PrefsOf(engine()), SaveKeys::Progression, multiplier * latestPointsAmount);
    UpdateStarBar();
    EnableBackBtns();
}

bool FortuneWheelScript::IsRewardedVideoAvailable(const std::string& vID) const {
    return OrvaneSDK::Monetization::IsRewardedVideoAvailable(engine(), vID);
}

void FortuneWheelScript::ClaimCashBtn() {
    // A payout hides skinBGImg, so a second press after it finds no prize and pays nothing.
    if (!skinBGImg || !skinBGImg->activeInHierarchy()) return;
    // The callback is the way out when there is no video: it pays the plain prize through the
    // no-thanks handler, then shows the notice.
    if (OfferRewarded(*this, "CashWheelRV", "ClaimCash_Internal", [this] {
            NoThanksCashBtn();
            ShowNoVideoNotice();
        }))
        setPrizeButtons(false);
}

void FortuneWheelScript::ClaimCash_Internal() {
    DesignEvent(engine(), "CashWheelRV_Purchased");
    payCash(3, 5);
}

void FortuneWheelScript::NoThanksCashBtn() {
    if (!skinBGImg || !skinBGImg->activeInHierarchy()) return;
    payCash(1, 1);
}

void FortuneWheelScript::ClaimPointsBtn() {
    if (!skinBGImg || !skinBGImg->activeInHierarchy()) return;
    if (OfferRewarded(*this, "PointsWheelRV", "ClaimPoints_Internal", [this] {
            NoThanksPointsBtn();
            ShowNoVideoNotice();
        }))
        setPrizeButtons(false);
}

void FortuneWheelScript::ClaimPoints_Internal() {
    DesignEvent(engine(), "PointsWheelRV_Purchased");
    payPoints(5);
}

void FortuneWheelScript::NoThanksPointsBtn() {
    if (!skinBGImg || !skinBGImg->activeInHierarchy()) return;
    payPoints(1);
}

// prizeStep has already stored the skin as owned, so this only selects it and refreshes the
// player.
void FortuneWheelScript::EquipSkinBtn() {
    Write(PrefsOf(engine()), SaveKeys::LastSelectID, skinIndex);
    if (auto* player = slimeCharacter::Player.get()) player->RefreshSkin();
    Show(skinBGImg, false);
    EnableBackBtns();
}

// Declining leaves the skin owned; only the current selection stays as it was.
void FortuneWheelScript::NoThanksSkinBtn() {
    Show(skinBGImg, false);
    EnableBackBtns();
}

void FortuneWheelScript::SpinRVBtn() {
    // With no prize at stake, the callback just closes the panel before showing the notice.
    OfferRewarded(*this, "SpinWheelRV", "SpinRV_Internal", [this] {
        NoThanksBtn();
        ShowNoVideoNotice();
    });
}

void FortuneWheelScript::SpinRV_Internal() {
    DesignEvent(engine(), "SpinWheelRV_Purchased");
    rotated = false;
    // Called directly, past SpinButton's free spin test; Spin itself still refuses while the wheel
    // is turning.
    Spin();
}

void FortuneWheelScript::NoThanksBtn() { Show(panelGO, false); }

// These names must match the ones given to OfferRewarded above. A name that matches none of them
// does nothing.
void FortuneWheelScript::OrvaneSDK_OnRewardedVideoSuccess(const std::string& s) {
    if (s == "SpinWheelRV") SpinRV_Internal();
    if (s == "CashWheelRV") ClaimCash_Internal();
    if (s == "PointsWheelRV") ClaimPoints_Internal();
}

}  // namespace game
