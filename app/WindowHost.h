#pragma once
// The automation driver's host in window mode: every frame a script steps is rendered, and
// screenshots come from the window.
#include <iosfwd>
#include <memory>
#include <string>

#include "Driver.h"
#include "DriverHost.h"
#include "Options.h"

namespace platform::desktop {
class DesktopFrontend;
}

namespace app {

class WindowHost final : public DriverHost {
public:
    WindowHost(game::Game& game, platform::desktop::DesktopFrontend& window) : game_(game), window_(window) {}

    game::Game& game() override { return game_; }
    void StepFrames(int frames) override;
    bool Screenshot(const std::string& path, std::string* error) override;
    // Frames run at the display's pace; this is the nominal length.
    float frameSeconds() override { return 1.f / 60; }

private:
    game::Game& game_;
    platform::desktop::DesktopFrontend& window_;
};

// --script with --window: the driver plays the game in a window.
int RunWindowScript(const std::string& script, const DriverOptions& driver, const Options& options, std::ostream& out,
                    std::ostream& err);

}  // namespace app
