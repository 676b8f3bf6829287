#include "services/RewardedOffer.h"

#include <string>

#include "platform/Behaviour.h"
#include "platform/Log.h"
#include "services/AdUnitIDManager.h"
#include "services/Monetization.h"

namespace game {

namespace {

// Step 1. Empty when the scene holds no identifiers or the name is no placement.
std::string AdUnitFor(std::string_view placementName) {
    if (!AdUnitIDManager::Instance) {
        platform::log::Line(std::string("Adverts: no AdUnitIDManager in this scene; '") + std::string(placementName) +
                            "' cannot be offered");
        return {};
    }
    const std::string* field = AdUnitIDManager::Instance->Field(placementName);
    if (!field) {
        platform::log::Line(std::string("Adverts: '") + std::string(placementName) + "' is not a placement");
        return {};
    }
    return *field;
}

bool ShowAndSchedule(platform::Behaviour& screen, const std::string& adUnit, std::string_view grantMethod) {
    OrvaneSDK::Monetization::ShowRewardedVideo(screen.engine(), adUnit);
    // Ordinal comparison, as the marker is the identifier itself.
    if (OrvaneSDK::Monetization::OnRewardedVideoSuccess != adUnit) return false;
    screen.Invoke(grantMethod, kRewardGrantDelay);
    return true;
}

}  // namespace

bool OfferRewarded(platform::Behaviour& screen, std::string_view placementName, std::string_view grantMethod,
                   const std::function<void()>& fallback) {
    const std::string adUnit = AdUnitFor(placementName);
    if (adUnit.empty() || !OrvaneSDK::Monetization::IsRewardedVideoAvailable(screen.engine(), adUnit)) {
        if (fallback) fallback();
        return false;
    }
    return ShowAndSchedule(screen, adUnit, grantMethod);
}

bool ShowRewardedAndGrant(platform::Behaviour& screen, std::string_view placementName, std::string_view grantMethod) {
    const std::string adUnit = AdUnitFor(placementName);
    // An empty unit would match an empty marker: never grant for it.
    if (adUnit.empty()) return false;
    return ShowAndSchedule(screen, adUnit, grantMethod);
}

}  // namespace game
