#pragma once
// Physics layers of the scenes. The camera's view ray looks for obstacles only, and the
// navigation mesh is baked from buildings only; slimes, walkers and wander points are
// triggers on layers of their own so that neither ever sees them.
#include <cstdint>

namespace game {

inline constexpr int kLayerDefault = 0;
inline constexpr int kLayerBuildings = 8;  // buildings: block the view and the bots' paths
inline constexpr int kLayerObstacles = 9;  // props tall enough to hide the slime
inline constexpr int kLayerProps = 10;     // small props, never in the way of the camera
inline constexpr int kLayerSlimes = 11;
inline constexpr int kLayerWalkers = 12;  // cars and pedestrians on their paths
inline constexpr int kLayerWanderPoints = 13;
inline constexpr int kLayerCamera = 14;  // the camera's own trigger volume

inline constexpr std::uint32_t LayerBit(int layer) { return 1u << static_cast<unsigned>(layer); }

// What can stand between the camera and the player's slime.
inline constexpr std::uint32_t kViewBlockingLayers = LayerBit(kLayerBuildings) | LayerBit(kLayerObstacles);

}  // namespace game
