#pragma once
// The home scene's second way into play: a loader screen with a progress bar, entered through
// StartingGame.Play, which loads the last played scene.
#include "platform/Engine.h"

namespace game {

class StartingGame;

// Builds the hidden loader screen under canvas and the StartingGame that drives it on owner.
StartingGame& BuildStartingGame(platform::Engine& engine, platform::SceneObject& canvas, platform::SceneObject& owner);

}  // namespace game
