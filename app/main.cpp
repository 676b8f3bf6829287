// The game executable: the window, a headless demo round, or the automation driver.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "Driver.h"
#include "Balance.h"
#include "HeadlessDemo.h"
#include "Replay.h"
#include "Options.h"
#include "game/Game.h"
#include "platform/BuildFlags.h"
#include "platform/DataFolder.h"

#ifdef SLIME_HAS_DESKTOP
#define SLIME_WINDOW_MODE 1
#include "WindowHost.h"
#include "WindowMode.h"
#endif

namespace {

bool HasDisplay() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

int main(int argc, char** argv) {
    std::string error;
    auto options = app::ParseOptions(argc, argv, &error);
    if (!options) {
        std::fprintf(stderr, "slime: %s\n%s", error.c_str(), app::UsageText());
        return 2;
    }
    if (options->help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }

    if (!options->inspectPath.empty() && !platform::kDevelopmentBuild) {
        std::fprintf(stderr, "slime: --inspect needs a development build (cmake -DSLIME_DEV_BUILD=ON)\n");
        return 2;
    }

    if (!options->recordPath.empty()) {
        // Every way of playing records (the window, the headless demo, a script); a balance run
        // and a replay play no round of their own to keep.
        if (options->balanceRounds > 0 || !options->replayPath.empty()) {
            std::fprintf(stderr, "slime: --record keeps a round played here; it does not go with %s\n",
                         options->balanceRounds > 0 ? "--balance" : "--replay");
            return 2;
        }
        if (const std::string refusal = app::ReplayOutputRefusal(options->recordPath); !refusal.empty()) {
            std::fprintf(stderr, "slime: --record: %s\n", refusal.c_str());
            return 2;
        }
    }

    // Balance runs are headless whatever the display; each round starts a fresh game.
    if (options->balanceRounds > 0) return app::RunBalance(*options);
    // A replay starts its own game from the state its round began with.
    if (!options->replayPath.empty()) return app::RunReplay(*options);

    game::GameOptions gameOptions;
    gameOptions.assetDir = options->assetDir;
    gameOptions.storePath = options->storePath;
    gameOptions.seed = options->seed;

    // A script runs headless unless asked for the window; the game itself opens one when there
    // is a display.
    bool window = options->mode == app::Options::Mode::Window ||
                  (options->mode == app::Options::Mode::Auto && options->script.empty() && HasDisplay());
#ifndef SLIME_WINDOW_MODE
    if (window && options->mode == app::Options::Mode::Window) {
        std::fprintf(stderr, "slime: this build has no window front-end\n");
        return 2;
    }
    window = false;
#endif

    // A script plays the game through the automation driver, headless unless --window.
    if (!options->script.empty()) {
        app::DriverOptions driver;
        driver.assetDir = options->assetDir;
        driver.storePath = options->storePath;
        driver.seed = options->seed;
        driver.recordPath = options->recordPath;
#ifdef SLIME_WINDOW_MODE
        if (window) return app::RunWindowScript(options->script, driver, *options, std::cout, std::cerr);
#endif
        return app::RunHeadlessScript(options->script, driver, std::cout, std::cerr);
    }

    // The headless demo plays a round for show; it leaves the player's saved progress alone
    // unless a store is named.
    if (!window && gameOptions.storePath.empty()) gameOptions.storePath = ":memory:";
    // Baked navigation is no one's progress, only time saved on the next launch; without a
    // home folder it is not worth scattering into the working folder.
    if (const std::string folder = platform::UserCacheFile("navigation"); !folder.empty() && folder[0] == '/')
        gameOptions.navigationCache = folder;

    auto game = game::Game::Create(gameOptions, &error);
    if (!game) {
        std::fprintf(stderr, "slime: cannot start: %s\n", error.c_str());
        return 2;
    }
#ifdef SLIME_WINDOW_MODE
    if (window) return app::RunWindow(*game, *options);
#endif
    return app::RunHeadlessDemo(*game, *options);
}
