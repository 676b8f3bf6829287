#pragma once
#include "Options.h"

namespace game {
class Game;
}

namespace app {

// Plays the game in a window: SDL input, the OpenGL renderer, SDL_mixer sound, controller
// rumble and the advert card. Falls back to the headless demo when no window can be opened.
int RunWindow(game::Game& game, const Options& options);

}  // namespace app
