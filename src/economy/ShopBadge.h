#pragma once
// The badge on the home screen's shop button: how many skins the player could buy right now.
#include "platform/Engine.h"

namespace platform {
class Text;
}

namespace game {

// Shows the badge with `count` on it while there is something to buy, and hides it otherwise.
// Without a badge nothing happens; without a label the badge shows with its number unchanged.
void ShowShopBadge(platform::SceneObject* badge, platform::Text* number, int count);

}  // namespace game
