#include "services/Monetization.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ads/AdvertService.h"

namespace game::OrvaneSDK {

platform::EngineValue<std::string> Monetization::OnRewardedVideoSuccess;
platform::EngineValue<std::string> Monetization::InterstitialAdUnit;

namespace {
// Each engine says once that it runs without adverts.
const platform::EngineValue<bool> missingServiceReported;
}  // namespace

platform::AdvertService* Monetization::Service(platform::Engine& engine) {
    platform::AdvertService* service = engine.services().Get<platform::AdvertService>();
    if (!service && !missingServiceReported.in(engine)) {
        missingServiceReported.in(engine) = true;
        platform::log::Line("Adverts: no advert service is running; every advert reads as not ready");
    }
    return service;
}

bool Monetization::IsRewardedVideoAvailable(platform::Engine& engine, const std::string& id) {
    auto* ads = Service(engine);
    return ads && ads->IsRewardedReady(id);
}

void Monetization::ShowRewardedVideo(platform::Engine& engine, const std::string& adID) {
    auto* ads = Service(engine);
    // Nothing ready: start a load; it completes in the background.
    if (ads && !ads->IsRewardedReady(adID)) ads->LoadRewarded(adID);
    // Only an advert that was ready already can be shown now.
    if (!ads || !ads->IsRewardedReady(adID)) {
        // Nothing is shown, so the marker must not go on naming an earlier placement.
        OnRewardedVideoSuccess.in(engine).clear();
        return;
    }
    // The marker names this unit from the moment the show is asked for, then it shows.
    OnRewardedVideoSuccess.in(engine) = adID;
    ads->ShowRewarded(adID);
    // Showing used the advert up; fetch the next one.
    if (!ads->IsRewardedReady(adID)) ads->LoadRewarded(adID);
}

void Monetization::ShowInterstitial(platform::Engine& engine, const std::string& one) {
    auto* ads = Service(engine);
    if (!ads) return;
    const std::string& unit = InterstitialAdUnit.in(engine);
    if (unit.empty()) {
        platform::log::Line("Adverts: no interstitial ad unit is configured; '" + one + "' shows nothing");
        return;
    }
    // No cap and no counter: load when none is ready, and whenever one is ready it is shown.
    if (!ads->IsInterstitialReady(unit)) ads->LoadInterstitial(unit);
    if (ads->IsInterstitialReady(unit)) ads->ShowInterstitial(unit, one);
}

Monetization::~Monetization() = default;

void Monetization::InitializeRewardedVideos(platform::Engine& engine) {
    auto* ads = Service(engine);
    if (!ads || subscribedTo_ == ads) return;
    subscribedTo_ = ads;
    subscription_ = ads->rewardReceived.Connect(
        [this](const std::string& unit, const platform::AdReward& reward, const platform::AdInfo& info) {
            OnRewardedAdReceivedRewardEvent(unit, reward, info);
        });
}

void Monetization::OnRewardedAdReceivedRewardEvent(const std::string& /*adUnitId*/,
                                                   const platform::AdReward& /*reward*/,
                                                   const platform::AdInfo& /*adInfo*/) {
    // Rewards are granted by the screens' scheduled calls, never from here.
}

}  // namespace game::OrvaneSDK
