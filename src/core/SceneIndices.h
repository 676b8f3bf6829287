#pragma once
// Build indices of the scenes, as the scene registry numbers them: the subsystems that load
// a scene name it by these.

namespace game {

inline constexpr int kHomeScene = 0;
inline constexpr int kPlaySceneSmall = 1;
inline constexpr int kPlaySceneLarge = 2;
inline constexpr int kBrawlerScene = 3;

}  // namespace game
