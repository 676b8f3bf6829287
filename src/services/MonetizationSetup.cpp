/*
 * Creates the advert service first, since the placement names are set on it, then stores the ad
 * units per engine for later advert calls.
 */
#include "services/MonetizationSetup.h"

#include "core/ContentTypes.h"
#include "platform/Engine.h"
#include "services/AdUnitIDManager.h"
#include "services/Monetization.h"

namespace game {

std::shared_ptr<platform::AdvertService> InstallAdverts(platform::Engine& engine, const AdUnits& units,
                                                        const platform::AdvertSettings& settings,
                                                        std::shared_ptr<platform::AdvertPresenter> presenter) {
    auto service = platform::AdvertService::Provide(engine, settings, std::move(presenter));
    // One index reads both lists, so units.rewarded must keep the order of kRewardedPlacements; a
    // placement with an empty unit gets no name.
    for (std::size_t i = 0; i < kRewardedPlacements.size(); ++i)
        if (!units.rewarded[i].empty()) service->SetPlacementName(units.rewarded[i], kRewardedPlacements[i]);
    OrvaneSDK::Monetization::InterstitialAdUnit.in(engine) = units.interstitial;
    AdUnitIDManager::SetDefaultUnits(engine, units);
    return service;
}

}  // namespace game
