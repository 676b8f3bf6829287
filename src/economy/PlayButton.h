#pragma once
// The home screen's play button stands aside while the start-bigger offer is shown beside it,
// and back in the middle when the offer goes or play is entered.
#include "platform/Engine.h"

namespace game {

// Moves the button to horizontal anchored position `x`, keeping its height. A missing button,
// or one without a rect, is left alone.
void MovePlayButton(platform::SceneObject* play, float x);

}  // namespace game
