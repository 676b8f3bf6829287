// The game in a web page. The page's script (web/glue.js) has already mounted the folder of
// the player's files on the browser's persistent storage and read it back before main runs;
// main creates the game and the front-end and hands the frames to the browser, which calls
// one per animation frame. The page's query string gives the command line:
//   (none)           play, saved progress in the browser's storage
//   --headless       the seeded headless demo round, printed to the console
//   --script page    the automation driver: commands come through slime_driver()
// with the desktop program's other options (--seed, --store, --scene, --size, --fps, ...).
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>

#include "Driver.h"
#include "HeadlessDemo.h"
#include "HeadlessHost.h"
#include "Options.h"
#include "ReplayOffer.h"
#include "WindowMode.h"
#include "game/Game.h"
#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "platform/desktop/DesktopFrontend.h"
#include "synth_sounds.h"

namespace app {
namespace {

// The driver's host in a page: the frames a script steps are drawn on the canvas.
class PageHost final : public DriverHost {
public:
    PageHost(game::Game& game, platform::desktop::DesktopFrontend& frontend) : game_(game), frontend_(frontend) {}
    game::Game& game() override { return game_; }
    void StepFrames(int frames) override {
        const std::function<bool()> always = [] { return true; };
        for (int i = 0; i < frames; ++i) frontend_.Frame(always);
    }
    bool Screenshot(const std::string&, std::string* error) override {
        if (error) *error = "in a web page the browser takes the screenshots";
        return false;
    }
    float frameSeconds() override { return 1.f / 60; }

private:
    game::Game& game_;
    platform::desktop::DesktopFrontend& frontend_;
};

// Everything the page keeps alive between the browser's calls.
struct Page {
    Options options;
    std::unique_ptr<game::Game> game;
    std::unique_ptr<platform::desktop::DesktopFrontend> frontend;
    std::unique_ptr<ReplayOffer> replays;
    std::unique_ptr<DriverHost> host;
    std::unique_ptr<DriverConsole> console;
    bool driven = false;  // a driver script steps the frames; the browser's frames only draw
    bool running = false;
    std::string reply;
};

Page& ThePage() {
    static Page page;
    return page;
}

void BrowserFrame() {
    Page& page = ThePage();
    if (!page.running || page.driven) return;
    if (!page.frontend->Frame({})) {
        page.running = false;
        emscripten_cancel_main_loop();
        page.frontend->EndRun();
    }
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "slime: %s\n", message.c_str());
    // What EM_ASM holds between its braces is JavaScript, which the formatter would mangle.
    // clang-format off
    EM_ASM({ if (Module.slimeFailed) Module.slimeFailed(UTF8ToString($0)); }, message.c_str());
    // clang-format on
    return 2;
}

}  // namespace
}  // namespace app

extern "C" {

// One driver command line in, its one-line JSON answer out (empty for a blank or comment
// line). The pointer stays good until the next call.
EMSCRIPTEN_KEEPALIVE const char* slime_driver(const char* line) {
    app::Page& page = app::ThePage();
    if (!page.game) return R"({"ok":false,"error":"the game is not running"})";
    if (!page.console) {
        if (!page.host) page.host = std::make_unique<app::HeadlessHost>(*page.game);
        page.console = std::make_unique<app::DriverConsole>(*page.host);
    }
    page.reply = page.console->Reply(line ? line : "");
    return page.reply.c_str();
}

}  // extern "C"

int main(int argc, char** argv) {
    using namespace app;
    // The player's files live on the browser's storage (mounted at /persist by the page),
    // what only saves work in memory.
    setenv("XDG_DATA_HOME", "/persist", 0);
    setenv("XDG_CACHE_HOME", "/cache", 0);
    Page& page = ThePage();
    std::string error;
    // The clips, made where the program finds them (beside it, as in a build tree).
    {
        char name[] = "slime_synth", out[] = "--out", folder[] = "/sounds", table[] = "--table",
             tableFile[] = "/assets/sounds.json";
        char* synth[] = {name, out, folder, table, tableFile, nullptr};
        if (SynthesizeSounds(5, synth) != 0) std::fprintf(stderr, "slime: some sound clips could not be made\n");
        // For the benchmark: where the game's own start begins.
        // clang-format off
        EM_ASM({ if (typeof performance !== 'undefined') Module.slimeSoundsMadeAt = performance.now(); });
        // clang-format on
    }
    auto options = ParseOptions(argc, argv, &error);
    if (!options) return Fail(error);
    page.options = *options;
    const bool driver = !options->script.empty();
    const bool headless = options->mode == Options::Mode::Headless;

    game::GameOptions gameOptions;
    gameOptions.assetDir = options->assetDir;
    gameOptions.storePath = options->storePath;
    gameOptions.seed = options->seed;
    if (driver) {
        DriverOptions d;
        d.assetDir = options->assetDir;
        d.storePath = options->storePath;
        d.seed = options->seed;
        page.game = CreateDriverGame(d, &error);
    } else {
        // The demo round leaves the player's progress alone, as on the desktop.
        if (headless && gameOptions.storePath.empty()) gameOptions.storePath = ":memory:";
        page.game = game::Game::Create(gameOptions, &error);
    }
    if (!page.game) return Fail("cannot start: " + error);
    game::Game& game = *page.game;

    if (headless && !driver) {
        const int code = RunHeadlessDemo(game, *options);
        // clang-format off
        EM_ASM({ if (Module.slimeDemoDone) Module.slimeDemoDone($0); }, code);
        // clang-format on
        return code;
    }
    if (headless) {
        page.host = std::make_unique<HeadlessHost>(game);
        // clang-format off
        EM_ASM({ if (Module.slimeReady) Module.slimeReady(); });
        // clang-format on
        return 0;
    }

    platform::desktop::FrontendOptions frontend;
    frontend.width = options->width;
    frontend.height = options->height;
    frontend.showFps = options->showFps;
    frontend.title = game.content().texts.labels.windowTitle;
    frontend.soundFolder = game.options().soundDir;
    frontend.renderScale = RenderScaleFor(game, *options);
    if (driver) frontend.fixedFrameSeconds = 1.f / 60;
    page.frontend = platform::desktop::DesktopFrontend::Create(game.engine(), frontend, &error);
    if (!page.frontend) return Fail("no WebGL 2 canvas: " + error);
    page.host = std::make_unique<PageHost>(game, *page.frontend);
    page.driven = driver;
    if (!driver) {
        page.replays = std::make_unique<ReplayOffer>(game, platform::UserDataFile("last-round.replay"));
        if (options->scene >= 0) {
            if (!game.engine().scenes().LoadScene(options->scene)) return Fail("no such scene");
        } else {
            game.Start();
        }
    }
    page.running = page.frontend->BeginRun();
    // clang-format off
    EM_ASM({ if (Module.slimeReady) Module.slimeReady(); });
    // clang-format on
    // The browser calls a frame per display refresh from now on; main returns and the page
    // stays alive.
    emscripten_set_main_loop(BrowserFrame, 0, 0);
    return 0;
}
