/*
 * Runs the claim part of the results screen as one coroutine, showing(), and keeps the unlock
 * bar's saved progress. Signals connected in OnCreate deliver the round's cash and then the won
 * panel, which starts the coroutine: it waits for the claim, sends out coins, pays once, tweens
 * the bar and ends in ShowContinueButton, which saves the step. The button, the coin callbacks and
 * the coroutine talk only through shared fields such as claimed, s and RewardAdded.
 * SetupUnlockSystem has to choose the target skin, or set nothing, before the bar part runs.
 */
#include "economy/UnlockSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "core/GameContext.h"
#include "economy/CoinsReward.h"
#include "core/SaveKeys.h"
#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/render/Animator.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "arena/slimeCharacter.h"
#include "round/GameManagerScript.h"
#include "round/GameMode.h"
#include "services/AudioManager.h"

namespace game {

using platform::Ref;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

// Claimed in OnCreate and released in OnDestroy. The cash, lost and won-panel handlers compare
// themselves with it, so an instance that does not hold the slot stays silent.
platform::EngineSlot<UnlockSystem> UnlockSystem::i;

namespace {
// Does nothing in a scene without a GameMode, so callers need no check of their own; Play below
// treats the audio manager the same way.
void Vibrate(long amount) {
    if (GameMode::i) GameMode::i->Vibrate(amount);
}
void Play(const char* sound) {
    if (AudioManager::instance) AudioManager::instance->PlaySound(sound);
}
template <class T>
void ShowObject(const Ref<T>& component, bool active) {
    if (auto* c = component.get()) c->object().SetActive(active);
}
void ShowObject(const Ref<SceneObject>& object, bool active) {
    if (auto* o = object.get()) o->SetActive(active);
}
// Asks about the hierarchy, so a component whose parent is switched off counts as inactive even
// when its own object is on.
template <class T>
bool ObjectActive(const Ref<T>& component) {
    auto* c = component.get();
    return c && c->object().activeInHierarchy();
}
void EnableAnimator(SceneObject& object) {
    if (auto* animator = object.GetComponent<platform::Animator>()) animator->setEnabled(true);
}
// The saved fill is 0.0 or 0.5; a damaged value must not push the bar off its track.
float SavedFill(platform::PreferenceStore& prefs) {
    // NaN has to be caught before the clamp, which would pass it through because comparisons with
    // NaN are false. So NaN and infinity give 0, 1.7 gives 1 and -0.2 gives 0.
    const float c = Read(prefs, SaveKeys::cFill);
    return std::isfinite(c) ? std::clamp(c, 0.f, 1.f) : 0.f;
}
}  // namespace

const platform::ClassInfo& UnlockSystem::StaticClass() {
    using C = UnlockSystem;
    static const platform::ClassInfo info =
        platform::ClassBuilder<C>("UnlockSystem", &platform::Behaviour::StaticClass())
            .Computed("unlockData",
                      [](const C& c) {
                          // Only the ids are exposed, as a list built afresh for each query;
                          // sprites and colours stay out of the description.
                          std::vector<int> ids;
                          for (const auto& skin : c.unlockData) ids.push_back(skin.Id());
                          return ids;
                      })
            .Field("displayImage", &C::displayImage)
            .Field("blackDisplayImage", &C::blackDisplayImage)
            .Field("ItemImg", &C::ItemImg)
            .Field("Currentitem", &C::Currentitem)
            .Field("AwardBg", &C::AwardBg)
            .Field("percentTxt", &C::percentTxt)
            .Field("CurrentfillAmount", &C::CurrentfillAmount)
            .Field("FillTo", &C::FillTo)
            .Field("nothing", &C::nothing)
            .Field("globalID", &C::globalID)
            .Field("RewardUI", &C::RewardUI)
            .Field("claimButton", &C::claimButton)
            .Computed("rewardPrefab", [](const C& c) { return c.rewardPrefab.name; })
            .Field("Destination", &C::Destination)
            .Field("parent", &C::parent)
            .Field("valuetxt", &C::valuetxt)
            .Field("AddedValueText", &C::AddedValueText)
            .Field("MultiTxt", &C::MultiTxt)
            .Field("GiftPoints", &C::GiftPoints)
            .Field("AddReward", &C::AddReward)
            .Field("MultiPly", &C::MultiPly)
            .Field("GotGift", &C::GotGift)
            .Field("rewardValue", &C::rewardValue)
            .Field("RewardAdded", &C::RewardAdded)
            .Field("claimed", &C::claimed)
            .Field("s", &C::s)
            .Method("DoUnlock", &C::DoUnlock)
            .Method("climButtonClick", &C::climButtonClick)
            .Method("NextLevel", &C::NextLevel)
            .Method("ShowContinueButton", &C::ShowContinueButton)
            .Method("SetupUnlockSystem", &C::SetupUnlockSystem)
            .Build();
    return info;
}

void UnlockSystem::OnCreate() {
    i.Claim(this);
    // Marks skin 0 as owned, which keeps SetupUnlockSystem from choosing it as the bar's target.
    Write(PrefsOf(engine()), ShopItemPurchasedKey(0), 1);
    // The cash is only stored here. showing() reads it for the label and payReward() for the
    // balance, so it has to arrive before the won panel starts the sequence.
    roundCash_ = slimeCharacter::OnRoundCash.in(engine()).Connect([this](int cash) {
        if (i == this) AddReward = cash;
    });
    // A lost round hides the label's parent, so the whole row goes and not just the number.
    roundLost_ = slimeCharacter::OnRoundLost.in(engine()).Connect([this] {
        if (i != this) return;
        if (auto* label = AddedValueText.get())
            if (auto* row = label->object().parent()) row->SetActive(false);
    });
    // Setting taken reports back through the reference that an instance has picked up the panel.
    wonPanel_ = GameManagerScript::OnWonPanelShown->Connect([this](bool& taken) {
        if (i != this) return;
        taken = true;
        DoUnlock();
    });
    // This handler ignores the slot and answers only when the panel names this very object. The
    // offer is filled in place, and it counts as leading to a skin only while the silhouette is
    // visible.
    offer_ = GameManagerScript::AskUnlockOffer->Connect(
        [this](const platform::Behaviour* bar, GameManagerScript::UnlockOffer& offer) {
            if (bar != static_cast<const platform::Behaviour*>(this)) return;
            offer.towardsSkin = ObjectActive(blackDisplayImage);
            offer.skinId = globalID;
            offer.picture = displayImage.get();
        });
}

// The handlers capture a raw this, so their connections must end before the object does.
void UnlockSystem::OnDestroy() {
    i.Release(this);
    roundCash_.Disconnect();
    roundLost_.Disconnect();
    wonPanel_.Disconnect();
    offer_.Disconnect();
}

// The balance label shows the amount before this level's pay; payReward() replaces it.
// CurrentfillAmount takes the saved fill, so the bar starts where the last won level left it.
void UnlockSystem::OnStart() {
    if (auto* label = valuetxt.get()) label->text = std::to_string(Read(PrefsOf(engine()), SaveKeys::Reward));
    ShowObject(AwardBg, false);
    CurrentfillAmount = SavedFill(PrefsOf(engine()));
    SetupUnlockSystem();
}

// An empty list gives false, which SetupUnlockSystem treats just like a list of owned skins.
bool UnlockSystem::AreSkinsAvailable() const {
    auto& prefs = PrefsOf(engine());
    return std::any_of(unlockData.begin(), unlockData.end(),
                       [&](const Skins& skin) { return Read(prefs, ShopItemPurchasedKey(skin.id)) == 0; });
}

// Chooses the skin the bar works towards and how far this level fills it, leaving the answer in
// globalID, Currentitem, ItemImg and FillTo.
void UnlockSystem::SetupUnlockSystem() {
    auto& prefs = PrefsOf(engine());
    const float c = SavedFill(PrefsOf(engine()));
    if (!AreSkinsAvailable()) {
        // The target fields keep their old values here, so OnUpdate, showing() and
        // ShowContinueButton() test nothing before they touch the bar.
        nothing = true;
        return;
    }
    // Works from the end of the list towards its start, each unowned skin once per cycle.
    // When every unowned skin has been offered the cycle starts again; a second pass always
    // finds a target because some skin is unowned.
    for (int pass = 0; pass < 2; ++pass) {
        const Skins* target = nullptr;
        // There is no break, so the last match wins. Take ids 0 to 3 in order with 0 and 3 owned:
        // if 2 was already offered, 1 is chosen; if 1 was offered too, the marks are deleted and
        // the second pass chooses 2.
        for (const auto& skin : unlockData)
            if (Read(prefs, ShopItemPurchasedKey(skin.id)) == 0 && Read(prefs, SkinShownLCKey(skin.id)) == 0)
                target = &skin;
        if (target) {
            globalID = target->id;
            for (auto* image : {displayImage.get(), blackDisplayImage.get()})
                if (image) image->sprite = target->displaySprite;
            // Only the picture takes the skin's colour; the silhouette shares the shape but keeps
            // its own colour.
            if (auto* image = displayImage.get()) image->color = target->displayColor;
            ItemImg = displayImage;
            Currentitem = displayImage ? &displayImage->object() : nullptr;
            nothing = false;
            // A saved 0 aims at 0.5 and a saved 0.5 aims at 1.0. The margin avoids an exact float
            // comparison and treats a stray 0.05 as empty.
            FillTo = std::abs(c) <= 0.1f ? 0.5f : 1.0f;
            return;
        }
        for (const auto& skin : unlockData) Delete(prefs, SkinShownLCKey(skin.id));
    }
}

void UnlockSystem::OnUpdate() {
    // The tween changes only the number CurrentfillAmount; this method carries it to the image and
    // the percentage on each frame.
    if (nothing || !ItemImg) return;
    if (ObjectActive(ItemImg)) {
        ItemImg->setFillAmount(CurrentfillAmount);
        ShowObject(blackDisplayImage, true);
    }
    // The cast drops the fraction, so 0.349 shows as 34%.
    if (auto* label = percentTxt.get(); label && label->object().activeInHierarchy())
        label->text = fmt::format("{}%", static_cast<int>(CurrentfillAmount * 100));
}

void UnlockSystem::DoUnlock() { StartSequence(showing()); }

// Pays nothing itself: it sets the flag that showing() polls. The flag stays set, so a press that
// comes before the coroutine reaches its wait still counts.
void UnlockSystem::climButtonClick() {
    claimed = true;
    if (GameMode::i)
        if (auto* label = GameMode::i.get()->EndScreenPercentageText.get()) label->object().SetActive(false);
    Play("Cash");
    Play("CoinDrop");
}

void UnlockSystem::NextLevel() {
    auto* results = GameManagerScript::i.get();
    // Once the level has its result, completing it again would pay its progression twice
    // and hiding the bar would stop it half way.
    if (results && results->levelEnded()) return;
    if (results) results->levelComplete();
    object().SetActive(false);
}

// Without a claim this coroutine waits on and nothing is paid. Fields are read again after each
// wait, so changes made by the button and the coin callbacks are seen.
platform::Sequence UnlockSystem::showing() {
    if (auto* label = AddedValueText.get()) label->text = fmt::format("+{}", AddReward);
    co_await platform::WaitSeconds(0.7f);
    ShowObject(RewardUI, true);
    if (GotGift) ShowObject(GiftPoints, true);
    while (!claimed) co_await platform::NextFrame();

    // Without a button or a prefab no coin is made. flights_ is then empty, the wait below ends at
    // once and the reward is paid directly.
    spawnCoins();
    // Each coin either lands or has its flight cut short (its object destroyed); either way
    // the screen moves on, and the reward is paid even if no coin made it.
    while (s < kCoins && anyCoinFlying()) co_await platform::NextFrame();
    // Usually the first coin to land has already paid; this covers the case where none did.
    if (!RewardAdded) payReward();
    co_await platform::WaitSeconds(0.5f);

    ShowObject(claimButton, false);
    // With no skin left there is no tween whose end could call ShowContinueButton(), so it is
    // called here.
    if (nothing) {
        ShowContinueButton();
        co_return;
    }
    ShowObject(AwardBg, true);
    co_await platform::WaitSeconds(0.1f);
    ShowObject(Currentitem, true);
    ShowObject(percentTxt, true);
    ShowObject(ItemImg, true);
    ShowObject(blackDisplayImage, true);
    // The tween may outlast this object, so its callbacks hold a Ref and test it on each call.
    Ref<UnlockSystem> self = this;
    // Runs from the current fill to FillTo in 1.2 seconds. The step is saved only in the
    // completion callback, so a tween that is cut short leaves the saved fill as it was.
    engine()
        .tweens()
        .Float([self] { return self ? self->CurrentfillAmount : 0.f; },
               [self](float v) {
                   if (auto* u = self.get()) u->CurrentfillAmount = v;
               },
               FillTo, 1.2f)
        .SetTarget(this)
        .OnStart([] { Vibrate(18); })
        .OnComplete([self] {
            if (auto* u = self.get()) u->ShowContinueButton();
        });
}

void UnlockSystem::spawnCoins() {
    auto* button = claimButton.get();
    if (!button || !rewardPrefab) return;
    auto& e = engine();
    auto& random = e.random();
    const Vec2 from = FlightPoint(button->object());
    // With no Destination the coins spring out and return to the button, so they still land and
    // count.
    const Vec2 to = Destination ? FlightPoint(*Destination) : from;
    // anyCoinFlying() looks at every handle in this list, so it must hold only the current burst.
    flights_.clear();
    for (int n = 0; n < kCoins; ++n) {
        SceneObject& coin = e.Instantiate(rewardPrefab, button->object().transform().position(),
                                          platform::Quat(1, 0, 0, 0), parent.get());
        SetFlightPoint(coin, from, 0);
        // One draw at a time (a call's arguments have no set order), the height first as it
        // has always been drawn.
        const float spotY = random.Range(from.y - kSpringRange, from.y + kSpringRange);
        // Each axis stays within kSpringRange of the button: from (500, 300), x falls in 300 to
        // 700 and y in 100 to 500.
        const Vec2 spot(random.Range(from.x - kSpringRange, from.x + kSpringRange), spotY);
        Ref<SceneObject> c = &coin;
        auto get = [c] { return c ? Vec3(FlightPoint(*c), 0) : Vec3(0); };
        auto set = [c](const Vec3& p) {
            if (auto* o = c.get()) SetFlightPoint(*o, Vec2(p), 0);
        };
        // OutBack runs a little past the spot and settles back. With the two drawn durations
        // added, a coin lands 0.55 to 0.95 seconds after launch.
        auto out = engine()
                       .tweens()
                       .Vector(get, set, Vec3(spot, 0), random.Range(0.3f, 0.6f))
                       .SetEase(platform::Ease::OutBack);
        auto in =
            engine().tweens().Vector(get, set, Vec3(to, 0), random.Range(0.25f, 0.35f)).SetEase(platform::Ease::Linear);
        Ref<UnlockSystem> self = this;
        // The coin is the sequence's target, so a coin destroyed on its way ends the flight
        // without reaching coinComplete().
        flights_.push_back(engine().tweens().Sequence().Append(out).Append(in).SetTarget(&coin).OnComplete([self, c] {
            if (auto* u = self.get()) u->coinComplete(c.get());
        }));
    }
}

// The count s alone could not end the wait in showing(), because a lost coin never raises it.
bool UnlockSystem::anyCoinFlying() const {
    return std::any_of(flights_.begin(), flights_.end(), [](const platform::TweenHandle& f) { return f.IsActive(); });
}

void UnlockSystem::coinComplete(SceneObject* dist) {
    Vibrate(15);
    // Skipped while the counter is still being tweened, so coins that land close together do not
    // pile up punches.
    if (auto* counter = Destination.get(); counter && !engine().tweens().IsTweening(counter->transform()))
        engine().tweens().PunchScale(counter->transform(), Vec3(0.3f), 0.3f, 1, 0.f);
    ++s;
    if (dist) engine().Destroy(dist);
    // The first landing pays the whole reward, while the other coins may still be in the air.
    if (!RewardAdded) payReward();
}

void UnlockSystem::payReward() {
    if (RewardAdded) return;
    // Set before any work, since both coinComplete() and showing() can call this.
    RewardAdded = true;
    auto& prefs = PrefsOf(engine());
    // Read afresh instead of reusing an earlier value, so coins gained or spent since OnStart are
    // kept.
    rewardValue = Read(prefs, SaveKeys::Reward);
    if (auto* multi = MultiTxt.get()) EnableAnimator(multi->object());
    // The gift's 100 is added after the multiplier: an AddReward of 250 with MultiPly 3 and a gift
    // gives 250 * 3 + 100 = 850. The wide type holds the product without overflow.
    long long r = AddReward;
    if (MultiPly >= 2) {
        if (auto* multi = MultiTxt.get()) {
            multi->text = fmt::format("X{}", MultiPly);
            engine().tweens().PunchScale(multi->object().transform(), Vec3(0.2f), 0.3f, 1, 0.f);
        }
        r *= MultiPly;
    }
    if (GotGift) {
        if (auto* gift = GiftPoints.get()) {
            gift->object().SetActive(true);
            EnableAnimator(gift->object());
            if (auto* first = gift->object().child(0)) first->SetActive(false);
        }
        r += 100;
    }
    // Summed wide and capped, so a huge balance saturates instead of wrapping negative.
    rewardValue = static_cast<int>(std::clamp<long long>(rewardValue + r, 0, std::numeric_limits<int>::max()));
    if (auto* multi = MultiTxt.get()) EnableAnimator(multi->object());
    if (auto* label = valuetxt.get()) label->text = std::to_string(rewardValue);
    Write(prefs, SaveKeys::Reward, rewardValue);
}

// Closes the step, either from the tween's completion or straight from showing() when no skin is
// left.
void UnlockSystem::ShowContinueButton() {
    auto& prefs = PrefsOf(engine());
    ShowObject(percentTxt, false);
    if (nothing) {
        // Drops a leftover half fill, so a skin that becomes available later starts from an empty
        // bar.
        Write(prefs, SaveKeys::cFill, 0.0f);
    } else {
        // Settles on the exact end value, whatever the last tween step left behind.
        CurrentfillAmount = FillTo;
        // The first win stores 0.5 in the branch below; the second arrives here, stores 0 and
        // marks the skin as offered. globalID is left alone, so the result panel's question still
        // gets the skin just reached.
        if (FillTo >= 1.0f) {
            if (auto* item = Currentitem.get())
                engine().tweens().PunchScale(item->transform(), Vec3(0.15f), 0.6f, 1, 0.f);
            Vibrate(22);
            // The empty bar and the offered mark land together, or the skin would be skipped
            // or offered twice after a crash.
            auto scope = prefs.BeginTransaction();
            Write(prefs, SaveKeys::cFill, 0.0f);
            Write(prefs, SkinShownLCKey(globalID), 1);
            scope.Commit();
        } else {
            Write(prefs, SaveKeys::cFill, FillTo);
            Vibrate(18);
        }
    }
    if (auto* results = GameManagerScript::i.get()) results->showNextButton();
}

}  // namespace game
