#pragma once
// Start-up of adverts for a run: provides the advert service to the engine and hands the
// content's ad units to the wrapper (the interstitial unit) and to AdUnitIDManager (the
// placement fields a new holder starts from). The game's bootstrap calls it once after the
// engine exists and before the first scene loads; the first AdUnitIDManager to start then
// loads every placement (see AdUnitIDManager.h).
#include <memory>

#include "platform/ads/AdvertService.h"

namespace game {

struct AdUnits;

std::shared_ptr<platform::AdvertService> InstallAdverts(platform::Engine& engine, const AdUnits& units,
                                                        const platform::AdvertSettings& settings,
                                                        std::shared_ptr<platform::AdvertPresenter> presenter = nullptr);

}  // namespace game
