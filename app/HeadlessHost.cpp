/*
 * Advances the game by the requested number of frames, each of one fixed length, and refuses
 * screenshots because nothing is drawn.
 */
#include "HeadlessHost.h"

#include "game/Game.h"

namespace app {

HeadlessHost::HeadlessHost(game::Game& game, float frameSeconds) : game_(game), frameSeconds_(frameSeconds) {}

void HeadlessHost::StepFrames(int frames) { game_.Step(frames, frameSeconds_); }

bool HeadlessHost::Screenshot(const std::string& /*path*/, std::string* error) {
    if (error) *error = "screenshot needs --window";
    return false;
}

}  // namespace app
