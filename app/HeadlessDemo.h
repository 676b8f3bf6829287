#pragma once
#include "Options.h"

namespace game {
class Game;
}

namespace app {

// Plays one round without a window, as a player would (home screen, play button, countdown,
// a steering pattern until the round ends) and prints its result. Returns the exit code.
int RunHeadlessDemo(game::Game& game, const Options& options);

}  // namespace app
