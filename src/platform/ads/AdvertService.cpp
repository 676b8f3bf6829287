/*
 * Runs simulated adverts: each pair of format and ad unit has a slot that goes from idle through
 * loading to ready or failed, and a successful show takes it back to idle. The public calls for
 * the two formats feed the same load, isReady and show. Time only counts when settle looks at it,
 * which happens in Update and before a load or an unforced readiness answer. A show hands a card
 * to the presenter, whose callback ends in closed, where a watched rewarded advert pays out. One
 * flag shared by both formats keeps a second advert off the screen.
 */
#include "platform/ads/AdvertService.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

const char* ToString(AdvertFormat format) { return format == AdvertFormat::Rewarded ? "rewarded" : "interstitial"; }

// random_ is seeded from the member because the parameter has already been moved from, so
// settings_ must be declared before random_. A null presenter falls back to the headless one.
AdvertService::AdvertService(Engine& engine, AdvertSettings settings, std::shared_ptr<AdvertPresenter> presenter)
    : engine_(engine),
      settings_(std::move(settings)),
      presenter_(presenter ? std::move(presenter) : std::make_shared<HeadlessAdvertPresenter>()),
      random_(settings_.seed) {}

// Callbacks given to a presenter can outlive the service; they check this flag before touching it.
AdvertService::~AdvertService() { *alive_ = false; }

std::shared_ptr<AdvertService> AdvertService::Provide(Engine& engine, AdvertSettings settings,
                                                      std::shared_ptr<AdvertPresenter> presenter) {
    auto service = std::make_shared<AdvertService>(engine, std::move(settings), std::move(presenter));
    engine.services().Provide<AdvertService>(service);
    return service;
}

void AdvertService::setSettings(const AdvertSettings& settings) {
    // The random sequence restarts only when the seed differs, so changing another setting midway
    // leaves later rolls as they were. A load already under way keeps its outcome and finish time.
    const bool reseed = settings.seed != settings_.seed;
    settings_ = settings;
    if (reseed) random_.Seed(settings_.seed);
}

// --- public operations ------------------------------------------------------------------------

void AdvertService::LoadRewarded(std::string_view adUnit) { load(AdvertFormat::Rewarded, adUnit); }
bool AdvertService::IsRewardedReady(std::string_view adUnit) { return isReady(AdvertFormat::Rewarded, adUnit); }
bool AdvertService::ShowRewarded(std::string_view adUnit) { return show(AdvertFormat::Rewarded, adUnit, {}); }

void AdvertService::LoadInterstitial(std::string_view adUnit) { load(AdvertFormat::Interstitial, adUnit); }
bool AdvertService::IsInterstitialReady(std::string_view adUnit) { return isReady(AdvertFormat::Interstitial, adUnit); }
bool AdvertService::ShowInterstitial(std::string_view adUnit, std::string_view placement) {
    return show(AdvertFormat::Interstitial, adUnit, placement);
}

void AdvertService::ForceReady(std::string_view adUnit, bool ready) {
    // Keyed by unit alone, so the override covers both formats, and false blocks a unit whose slot
    // is ready.
    forced_[std::string(adUnit)] = ready;
    engine_.activity().Add("ad.force", {{"adUnit", std::string(adUnit)}, {"ready", ready}});
}

void AdvertService::ClearForced(std::string_view adUnit) { forced_.erase(std::string(adUnit)); }
void AdvertService::ClearAllForced() { forced_.clear(); }

void AdvertService::SetPlacementName(std::string_view adUnit, std::string_view placement) {
    placements_[std::string(adUnit)] = std::string(placement);
}

void AdvertService::Update() {
    // Settling here gets a finished load recorded even if nobody asks about it.
    for (auto& [key, s] : slots_) settle(key.first, key.second, s);
}

// --- internals ----------------------------------------------------------------------------------

double AdvertService::now() const { return engine_.time().unscaledTime; }

std::string AdvertService::placementOf(std::string_view adUnit) const {
    auto it = placements_.find(std::string(adUnit));
    return it == placements_.end() ? std::string() : it->second;
}

AdvertService::Slot& AdvertService::slot(AdvertFormat format, std::string_view adUnit) {
    // Creates the slot on first use; isReady searches with find instead, so a mere question adds
    // none.
    return slots_[Key(format, std::string(adUnit))];
}

void AdvertService::record(AdvertFormat format, const char* what, std::string_view adUnit, std::string_view placement,
                           nlohmann::json extra) {
    extra["adUnit"] = std::string(adUnit);
    if (!placement.empty()) extra["placement"] = std::string(placement);
    const char* prefix = format == AdvertFormat::Rewarded ? "ad." : "interstitial.";
    engine_.activity().Add(std::string(prefix) + what, std::move(extra));
}

void AdvertService::settle(AdvertFormat format, const std::string& adUnit, Slot& s) {
    if (s.state != State::Loading) return;
    // The outcome is never known in the instant of the request, even with no load time: a
    // load is asynchronous, and a caller that asks again at once must see "not ready".
    const double t = now();
    // With no load time, a request at 10.0 has doneAt 10.0: a look at 10.0 is stopped by the
    // second test, and one at 10.02 settles it.
    if (t < s.doneAt || t <= s.requestedAt) return;
    s.state = s.fills ? State::Ready : State::Failed;
    // A failed load is recorded as "ready" too, with filled false.
    record(format, "ready", adUnit, placementOf(adUnit), {{"filled", s.fills}});
}

void AdvertService::load(AdvertFormat format, std::string_view adUnit) {
    Slot& s = slot(format, adUnit);
    // A load whose time is up must become ready or failed first, or the check below would still
    // see it as loading and refuse a retry.
    settle(format, std::string(adUnit), s);
    const bool start = s.state == State::Idle || s.state == State::Failed;
    record(format, "load", adUnit, placementOf(adUnit), {{"started", start}});
    if (!start) return;
    const float fill = std::clamp(settings_.fillRate, 0.f, 1.f);
    // Drawn for every load, whatever the rate, so the sequence of outcomes depends only on
    // the seed and the order of requests.
    const float roll = random_.Value();
    s.state = State::Loading;
    s.requestedAt = now();
    s.doneAt = s.requestedAt + std::max(0.f, settings_.loadSeconds);
    // A rate of 0.3 fills on a roll of 0.25 but not on 0.3. A full rate skips the comparison, so
    // no roll can make it fail.
    s.fills = fill >= 1.f || roll < fill;
    ++loadsStarted_;
}

bool AdvertService::isReady(AdvertFormat format, std::string_view adUnit) {
    if (adUnit.empty()) return false;
    // A forced answer wins over the slot, which is then not even settled; an empty unit is refused
    // before that.
    if (auto it = forced_.find(std::string(adUnit)); it != forced_.end()) return it->second;
    auto it = slots_.find(Key(format, std::string(adUnit)));
    if (it == slots_.end()) return false;
    settle(format, it->first.second, it->second);
    return it->second.state == State::Ready;
}

bool AdvertService::show(AdvertFormat format, std::string_view adUnit, std::string_view placement) {
    std::string name = placement.empty() ? placementOf(adUnit) : std::string(placement);
    if (showing_) {
        record(format, "show", adUnit, name, {{"shown", false}, {"why", "another advert is on screen"}});
        return false;
    }
    if (!isReady(format, adUnit)) {
        record(format, "show", adUnit, name, {{"shown", false}, {"why", "not ready"}});
        return false;
    }
    // A forced unit keeps its pinned readiness; any other advert is used up by showing it.
    if (!forced_.count(std::string(adUnit))) slot(format, adUnit).state = State::Idle;

    AdInfo info;
    info.adUnit = std::string(adUnit);
    info.format = format;
    info.placement = name;
    info.networkName = "house";
    // Both formats share the counter: after house-rewarded-4 an interstitial becomes
    // house-interstitial-5.
    info.creativeId = fmt::format("house-{}-{}", ToString(format), ++showsStarted_);
    record(format, "show", adUnit, name, {{"shown", true}, {"creativeId", info.creativeId}});

    AdvertCard card;
    card.format = format;
    card.adUnit = info.adUnit;
    card.placement = info.placement;
    card.creativeId = info.creativeId;
    card.seconds = settings_.cardSeconds;
    card.texts = settings_.card;

    // Must be set before Present, which may close the card before it returns; set afterwards, it
    // would stay true and block every later show.
    showing_ = true;
    std::weak_ptr<bool> alive = alive_;
    auto once = std::make_shared<bool>(false);
    // info is captured by copy because the callback may run long after show has returned. The once
    // flag stops a repeated close from paying twice or clearing showing_ under a later advert.
    presenter_->Present(card, [this, alive, info, once](bool watched) {
        auto flag = alive.lock();
        if (!flag || !*flag || *once) return;  // the service is gone, or a second close
        *once = true;
        closed(info, watched);
    });
    return true;
}

void AdvertService::closed(const AdInfo& info, bool watched) {
    // Cleared before the reward goes out, so a reward listener can show another advert straight
    // away.
    showing_ = false;
    if (info.format != AdvertFormat::Rewarded || !watched) return;
    const AdReward reward{settings_.rewardLabel, settings_.rewardAmount};
    record(info.format, "reward", info.adUnit, info.placement, {{"label", reward.label}, {"amount", reward.amount}});
    rewardReceived.Invoke(info.adUnit, reward, info);
}

void AdvertService::SetPresenter(std::shared_ptr<AdvertPresenter> presenter) {
    presenter_ = presenter ? std::move(presenter) : std::make_shared<HeadlessAdvertPresenter>();
}

}  // namespace platform
