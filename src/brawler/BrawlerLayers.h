#pragma once
// Physics layers of the brawler arena. Markers that only count passages (waypoints, the
// enemy gate's trigger) sit on a layer that sight and blow rays pass through, so they never
// hide the monster from an enemy or soak up a punch.
#include <cstdint>

namespace game {

inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr std::uint32_t kSightMask = ~(1u << kIgnoreRaycastLayer);

}  // namespace game
