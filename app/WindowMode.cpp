/*
 * Plays the game in a desktop window. RunWindow turns the command line's options into front-end
 * settings, opens the window, sets up the replay offer and loads the first scene, then runs frames
 * with a callback that feeds any automatic steering and decides when to end. Without a window it
 * falls back to the headless demo round.
 */
#include "WindowMode.h"

#include <cstdio>

#include "GreedySteering.h"
#include "HeadlessDemo.h"
#include "Replay.h"
#include "ReplayOffer.h"
#include "platform/BuildFlags.h"
#include "platform/DataFolder.h"
#include "arena/slimeCharacter.h"
#include "game/Game.h"
#include "platform/desktop/DesktopFrontend.h"

namespace app {

namespace {

// "X,Y" with each in -1..1.
bool ParseStick(const std::string& text, platform::Vec2& out) {
    float x = 0, y = 0;
    // Both numbers must be read; otherwise out stays untouched.
    if (std::sscanf(text.c_str(), "%f,%f", &x, &y) != 2) return false;
    out = {x, y};
    return true;
}

}  // namespace

platform::desktop::RenderScaleLimits RenderScaleFor(const game::Game& game, const Options& options) {
    const auto& authored = game.content().tunables.RenderScale;
    platform::desktop::RenderScaleLimits limits;
    limits.min = authored.minScale;
    limits.max = authored.maxScale;
    limits.minHeight = authored.minHeight;
    limits.targetFps = authored.targetFps;
    // A scale given on the command line pins the range: 0.5 makes both min and max 0.5, and a
    // minHeight of 0 keeps the height floor from interfering.
    if (options.renderScale > 0) {
        limits.min = limits.max = options.renderScale;
        limits.minHeight = 0;
    }
    return limits;
}

int RunWindow(game::Game& game, const Options& options) {
    auto& engine = game.engine();
    platform::desktop::FrontendOptions desktop;
    desktop.width = options.width;
    desktop.height = options.height;
    desktop.showFps = options.showFps;
    desktop.title = game.content().texts.labels.windowTitle;
    desktop.soundFolder = game.options().soundDir;
    desktop.inspector = platform::kDevelopmentBuild;
    desktop.inspectorOpen = desktop.inspector && !options.inspectPath.empty();
    desktop.inspectorSelect = options.inspectPath;
    desktop.renderScale = RenderScaleFor(game, options);
    if (!options.screenshotPath.empty()) {
        desktop.screenshotPath = options.screenshotPath;
        // Here the frames option is the delay before the screenshot, 120 if not given.
        desktop.screenshotAfterFrames = options.frames >= 0 ? options.frames : 120;
    }
    // A steered run is a reproducible look at a round: every frame is the same 1/60 s.
    const bool greedySteer = options.steer == "greedy";
    if (greedySteer) desktop.fixedFrameSeconds = 1.f / 60;
    std::string error;
    auto window = platform::desktop::DesktopFrontend::Create(engine, desktop, &error);
    if (!window) {
        std::fprintf(stderr, "slime: no window (%s); playing a headless demo round instead\n", error.c_str());
        return RunHeadlessDemo(game, options);
    }

    // Every round keeps its replay: the last one in the data folder, unless --record names a file.
    // The result panel offers that replay to watch again.
    ReplayOffer replays(game,
                        options.recordPath.empty() ? platform::UserDataFile("last-round.replay") : options.recordPath);
    // The replay offer already stands at the input tap, so recording covers the first round too.
    if (options.scene >= 0) {
        if (!engine.scenes().LoadScene(options.scene)) return 2;
    } else {
        game.Start();
    }

    platform::Vec2 stick{0, 0};
    // Text that does not parse leaves holdStick false, and the stick is then not overridden.
    const bool holdStick = !options.joystick.empty() && ParseStick(options.joystick, stick);
    // With a screenshot the frames option has already served as its delay, so it must not end the
    // run as well; -1 means no limit.
    const int frameLimit = options.screenshotPath.empty() ? options.frames : -1;
    GreedySteering greedy;
    return window->Run([&]() {
        if (holdStick) engine.input().SetJoystick(stick);
        // Comes after the held stick, so greedy steering wins when both are asked for. While there
        // is no player, the held stick stands.
        if (greedySteer)
            if (auto* player = game::slimeCharacter::Player.get())
                engine.input().SetJoystick(greedy.Stick(engine, *player));
        // The sign is tested before the cast, which would turn -1 into a huge count. A limit of
        // 300 continues while frameCount is at most 299.
        return frameLimit < 0 || engine.time().frameCount < static_cast<std::uint64_t>(frameLimit);
    });
}

}  // namespace app
