#pragma once
// The game's one thin wrapper around the advert service. Every screen reaches adverts
// through its static members; the marker OnRewardedVideoSuccess is what a screen compares
// with its placement's ad unit before it schedules a reward.
//
// Without an advert service (a front-end that provides none) every advert reads as never
// ready and nothing is shown; that is logged once per run.
#include <cstdint>
#include <string>

#include "platform/Signal.h"
#include "platform/EngineSlot.h"
#include "platform/ads/AdvertTypes.h"

namespace platform {
class AdvertService;
class Engine;
}  // namespace platform

namespace game::OrvaneSDK {

class Monetization {
public:
    // The ad unit of the last rewarded advert the wrapper asked to show, or empty. It lives
    // for the whole run. It is emptied when a show request finds no advert to show, so a
    // screen that did not test readiness cannot grant a reward for an advert that never ran.
    static platform::EngineValue<std::string> OnRewardedVideoSuccess;

    // The one ad unit every interstitial uses (set from content at start-up).
    static platform::EngineValue<std::string> InterstitialAdUnit;

    static bool IsRewardedVideoAvailable(platform::Engine& engine, const std::string& id);
    static void ShowRewardedVideo(platform::Engine& engine, const std::string& adID);
    // one names the spot that asks ("NextBtn", ...); it only labels the activity log.
    static void ShowInterstitial(platform::Engine& engine, const std::string& one);

    Monetization() = default;
    ~Monetization();
    Monetization(const Monetization&) = delete;
    Monetization& operator=(const Monetization&) = delete;

    // Subscribes OnRewardedAdReceivedRewardEvent to the service's reward event. The reward
    // plays no part in granting; the game schedules its grants itself.
    void InitializeRewardedVideos(platform::Engine& engine);
    void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const platform::AdReward& reward,
                                         const platform::AdInfo& adInfo);

    // The engine's advert service, or null (logged once per run).
    static platform::AdvertService* Service(platform::Engine& engine);

private:
    platform::AdvertService* subscribedTo_ = nullptr;
    // Ends with this object, or quietly if the service went first.
    platform::Connection subscription_;
};

}  // namespace game::OrvaneSDK
