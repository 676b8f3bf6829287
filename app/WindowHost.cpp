/*
 * Runs an automation script against a game shown in a window. RunWindowScript opens the script,
 * creates the game and then the window, and hands RunDriver a WindowHost, through which the
 * script's frames and screenshots reach that window. A failure in any of the set-up steps returns
 * 2 before a command is run.
 */
#include "WindowHost.h"

#include <fstream>
#include <iostream>

#include "Replay.h"
#include "ReplayOffer.h"
#include "WindowMode.h"
#include "game/Game.h"
#include "platform/BuildFlags.h"
#include "platform/desktop/DesktopFrontend.h"

namespace app {

// The callback counts down by reference: for 2 frames it answers true, true, then false.
void WindowHost::StepFrames(int frames) {
    int left = frames;
    window_.Run([&left] { return left-- > 0; });
}

bool WindowHost::Screenshot(const std::string& path, std::string* error) {
    if (window_.Screenshot(path)) return true;
    if (error) *error = "could not write the screenshot to \"" + path + "\"";
    return false;
}

namespace {
// A script's frames are the game's fixed frames, shown at whatever pace the display keeps.
constexpr float kScriptFrame = 1.f / 60;
}  // namespace

int RunWindowScript(const std::string& script, const DriverOptions& driver, const Options& options, std::ostream& out,
                    std::ostream& err) {
    // Declared out here so that it lives as long as in, which may point to it.
    std::ifstream file;
    std::istream* in = OpenScript(script, file, err);
    if (!in) return 2;
    std::string error;
    auto game = CreateDriverGame(driver, &error);
    if (!game) {
        err << "slime: cannot start: " << error << "\n";
        return 2;
    }
    platform::desktop::FrontendOptions frontend;
    frontend.width = options.width;
    frontend.height = options.height;
    frontend.showFps = options.showFps;
    frontend.title = game->content().texts.labels.windowTitle;
    frontend.soundFolder = game->options().soundDir;
    frontend.fixedFrameSeconds = kScriptFrame;
    frontend.inspector = platform::kDevelopmentBuild;
    frontend.renderScale = RenderScaleFor(*game, options);
    auto window = platform::desktop::DesktopFrontend::Create(game->engine(), frontend, &error);
    if (!window) {
        err << "slime: no window: " << error << "\n";
        return 2;
    }
    WindowHost host(*game, *window);
    // Declared after the game so that it is destroyed first; its destructor still uses the engine.
    // Without a record path there is no offer and no recording.
    std::unique_ptr<ReplayOffer> replays;
    if (!driver.recordPath.empty()) replays = std::make_unique<ReplayOffer>(*game, driver.recordPath);
    return RunDriver(*in, out, driver, host);
}

}  // namespace app
