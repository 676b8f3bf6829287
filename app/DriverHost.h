#pragma once
// What the automation driver needs from whoever runs the game: the game itself, a way to run
// frames (headless, or rendered in a window), and screenshots where there is a screen.
#include <string>

namespace game {
class Game;
}

namespace app {

class DriverHost {
public:
    virtual ~DriverHost() = default;

    virtual game::Game& game() = 0;
    // Runs frames of frameSeconds() each; a window host also renders every one.
    virtual void StepFrames(int frames) = 0;
    // Writes a PNG of the screen; false with a reason when it cannot.
    virtual bool Screenshot(const std::string& path, std::string* error) = 0;
    // Real length of one frame.
    virtual float frameSeconds() = 0;
};

}  // namespace app
