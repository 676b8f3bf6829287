#pragma once
// The reward half of a play scene's result panel: the claim with its coins and cash counter,
// the skin unlock bar, the unlock-now variant of the Next button with its no-thanks way out,
// and the panel that shows a skin unlocked for a video.
#include "core/Content.h"
#include "platform/Engine.h"

namespace game {

class GameManagerScript;
class UnlockSystem;

// Builds into the result panel of results (its LevelCompletePanal and NextButton must be set)
// and wires results to it. preview is the object that the unlocked skin's model sits under.
UnlockSystem& BuildResultRewards(platform::Engine& engine, const Content& content, GameManagerScript& results,
                                 platform::SceneObject& preview);

}  // namespace game
