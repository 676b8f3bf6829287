// Watching a replay in the window.
#include <iostream>

#include "Options.h"
#include "Replay.h"
#include "WindowMode.h"
#include "game/Game.h"
#include "platform/BuildFlags.h"
#include "platform/desktop/DesktopFrontend.h"

namespace app {

// Opens the window on the caller's game, then lets ReplayPlayer drive that game until its
// recording is used up. Returns 2 if the window or the replay cannot be set up, 1 if the window
// closes early, and otherwise what ReportReplay returns.
int RunWindowReplay(const Replay& replay, const Options& options, game::Game& game) {
    platform::desktop::FrontendOptions frontend;
    frontend.width = options.width;
    frontend.height = options.height;
    frontend.showFps = options.showFps;
    frontend.soundFolder = game.options().soundDir;
    frontend.inspector = platform::kDevelopmentBuild;
    frontend.renderScale = RenderScaleFor(game, options);
    std::string error;
    auto window = platform::desktop::DesktopFrontend::Create(game.engine(), frontend, &error);
    if (!window) {
        std::cerr << "slime: no window: " << error << "\n";
        return 2;
    }
    ReplayPlayer player(replay);
    if (!player.Prepare(game, false, &error)) {
        std::cerr << "slime: cannot replay \"" << options.replayPath << "\": " << error << "\n";
        return 2;
    }
    // Each frame runs with its recorded length, whatever the display's pace.
    window->Run([&player] { return !player.done(); });
    // Run also returns when the window is closed, so done() tells a finished replay from an
    // interrupted one.
    if (!player.done()) {
        std::cerr << "slime: the window closed before the replay ended\n";
        game.engine().setInputTap(nullptr);
        return 1;
    }
    // A failed screenshot only prints a message; the exit code still comes from the replay's
    // report.
    if (!options.screenshotPath.empty() && !window->Screenshot(options.screenshotPath))
        std::cerr << "slime: could not write the screenshot to \"" << options.screenshotPath << "\"\n";
    // The game belongs to the caller and outlives the local player, so the tap is cleared before
    // the player goes away.
    game.engine().setInputTap(nullptr);
    return ReportReplay(replay, player);
}

}  // namespace app
