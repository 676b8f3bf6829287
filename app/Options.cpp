#include "Options.h"

#include <charconv>
#include <string_view>

namespace app {

namespace {
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
}  // namespace

const char* UsageText() {
    return "usage: slime [--window | --headless] [--script FILE|-] [--store FILE] [--assets DIR]\n"
           "             [--seed N] [--scene N] [--size WxH] [--fps] [--frames N] [--screenshot FILE]\n"
           "             [--joystick X,Y] [--steer idle|greedy|both]\n"
           "             [--record FILE] [--inspect PATH] [--render-scale S]\n"
           "       slime --replay FILE [--window] [--size WxH] [--assets DIR]\n"
           "       slime --balance N [--level L] [--steer idle|greedy|both] [--seed FIRST]\n"
           "  Without a display (and without --window) the game plays a headless demo round.\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string* error) {
    Options o;
    auto fail = [&](std::string why) -> std::optional<Options> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)name;
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--window") {
            o.mode = Options::Mode::Window;
        } else if (arg == "--headless") {
            o.mode = Options::Mode::Headless;
        } else if (arg == "--fps") {
            o.showFps = true;
        } else if (arg == "--script" || arg == "--store" || arg == "--assets" || arg == "--screenshot" ||
                   arg == "--joystick" || arg == "--steer" || arg == "--record" || arg == "--replay" ||
                   arg == "--inspect") {
            const char* v = value(argv[i]);
            if (!v) return fail(std::string(arg) + " needs a value");
            if (arg == "--script") o.script = v;
            if (arg == "--store") o.storePath = v;
            if (arg == "--assets") o.assetDir = v;
            if (arg == "--screenshot") o.screenshotPath = v;
            if (arg == "--joystick") o.joystick = v;
            if (arg == "--record") o.recordPath = v;
            if (arg == "--replay") o.replayPath = v;
            if (arg == "--inspect") o.inspectPath = v;
            if (arg == "--steer") {
                o.steer = v;
                if (o.steer != "idle" && o.steer != "greedy" && o.steer != "both")
                    return fail("--steer: expected idle, greedy or both, got \"" + o.steer + "\"");
            }
        } else if (arg == "--seed" || arg == "--scene" || arg == "--frames" || arg == "--balance" ||
                   arg == "--level") {
            const char* v = value(argv[i]);
            if (!v) return fail(std::string(arg) + " needs a number");
            bool ok = false;
            if (arg == "--seed") ok = ParseNumber(v, o.seed);
            if (arg == "--scene") ok = ParseNumber(v, o.scene) && o.scene >= 0;
            if (arg == "--frames") ok = ParseNumber(v, o.frames) && o.frames >= 0;
            if (arg == "--balance") ok = ParseNumber(v, o.balanceRounds) && o.balanceRounds >= 1 && o.balanceRounds <= 10000;
            if (arg == "--level") ok = ParseNumber(v, o.level) && o.level >= 1 && o.level <= 100000;
            if (!ok) return fail(std::string(arg) + ": expected a whole number, got \"" + v + "\"");
        } else if (arg == "--render-scale") {
            const char* v = value(argv[i]);
            if (!v || !ParseNumber(std::string_view(v), o.renderScale) || !(o.renderScale >= 0.25f && o.renderScale <= 1.f))
                return fail("--render-scale: expected a number from 0.25 to 1, such as 0.5");
        } else if (arg == "--size") {
            const char* v = value(argv[i]);
            const std::string_view size = v ? v : "";
            const auto x = size.find('x');
            if (x == std::string_view::npos || !ParseNumber(size.substr(0, x), o.width) ||
                !ParseNumber(size.substr(x + 1), o.height) || o.width < 100 || o.height < 100 || o.width > 8192 ||
                o.height > 8192)
                return fail("--size: expected WIDTHxHEIGHT such as 540x960");
        } else {
            return fail("unknown argument \"" + std::string(arg) + "\"");
        }
    }
    return o;
}

}  // namespace app
