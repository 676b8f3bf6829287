#pragma once
// The round's own HUD parts in both play scenes: the VS kills-left bar, the kill comments,
// the halftime countdown and offer, the extra-time offer with its countdown, and the
// level-time counter.
#include "core/Content.h"
#include "platform/Engine.h"

namespace game {

class slimeCharacter;

// Builds the parts under the scene's HUD canvas (and canvases of their own for the offers,
// which sit above the result panel) and hands the player's slime its references to them.
void BuildRoundHud(platform::Engine& engine, const Content& content, slimeCharacter& player,
                   platform::SceneObject& hud);

}  // namespace game
