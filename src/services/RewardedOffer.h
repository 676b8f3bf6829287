#pragma once
// The one way every screen offers a rewarded video and grants its reward:
//
//   1. take the placement's ad unit from AdUnitIDManager::Instance;
//   2. ask whether an advert is ready; if not, run the screen's fallback and stop;
//   3. ask the wrapper to show it;
//   4. if the wrapper's marker now equals the ad unit, schedule the screen's grant method by
//      name 1 s of game time later. The grant does not wait for the advert to end.
//
//   void ShopController::ShopCashRV() {
//       game::OfferRewarded(*this, "ShopCashRV", "ShopCash_Internal", [this] { ShowAdNA(); });
//   }
//
// The grant method must be registered in the screen's class table under that name.
#include <functional>
#include <string_view>

namespace platform {
class Behaviour;
}

namespace game {

// Game seconds between the show request and the grant.
inline constexpr float kRewardGrantDelay = 1.f;

// Steps 1 to 4. Returns true when the grant was scheduled.
bool OfferRewarded(platform::Behaviour& screen, std::string_view placementName, std::string_view grantMethod,
                   const std::function<void()>& fallback);

// Steps 1, 3 and 4, for the offers that do not test readiness first (the halftime grow-now
// offer and the upgrades bought for an advert). With nothing to show, nothing is granted.
bool ShowRewardedAndGrant(platform::Behaviour& screen, std::string_view placementName, std::string_view grantMethod);

}  // namespace game
