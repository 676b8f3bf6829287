#pragma once
#include "Options.h"
#include "platform/desktop/RenderScale.h"

namespace game {
class Game;
}

namespace app {

// Plays the game in a window: SDL input, the OpenGL renderer, SDL_mixer sound, controller
// rumble and the advert card. Falls back to the headless demo when no window can be opened.
int RunWindow(game::Game& game, const Options& options);

// How finely the window draws the world: the authored range, or the one scale --render-scale asks for.
platform::desktop::RenderScaleLimits RenderScaleFor(const game::Game& game, const Options& options);

}  // namespace app
