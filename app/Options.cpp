/*
 * Turns the command line into an Options value in a single pass from left to right, stopping at
 * the first argument it cannot accept. Numbers and word lists are checked on the spot, while paths
 * and the joystick text are stored as given. Options are not checked against each other, and when
 * one is repeated the later value replaces the earlier.
 */
#include "Options.h"

#include <charconv>
#include <initializer_list>
#include <string_view>

#include "platform/NumberParse.h"

namespace app {

namespace {
// Succeeds only if the whole text is one number: "12x" leaves the x unread and is refused. After a
// failure out may already have changed, so callers must drop the result.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = platform::FromChars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Every comma-separated word of a list is one of the known ones; empty words are refused.
bool KnownWords(std::string_view list, std::initializer_list<std::string_view> known, std::string& bad) {
    // For "classic,time" the first pass takes the 7 letters before the comma and moves at to 8;
    // the second finds no comma and takes the rest.
    std::size_t at = 0;
    for (;;) {
        const std::size_t comma = list.find(',', at);
        const std::string_view word =
            list.substr(at, comma == std::string_view::npos ? std::string_view::npos : comma - at);
        bool found = false;
        for (auto k : known) found = found || word == k;
        if (!found) {
            bad = std::string(word);
            return false;
        }
        // Tested after the word is checked, so the last word counts too. A trailing comma leaves
        // at equal to the list's length, which yields an empty word on the next pass and a
        // refusal.
        if (comma == std::string_view::npos) return true;
        at = comma + 1;
    }
}
}  // namespace

const char* UsageText() {
    return "usage: slime [--window | --headless] [--script FILE|-] [--store FILE] [--assets DIR]\n"
           "             [--seed N] [--scene N] [--size WxH] [--fps] [--frames N] [--screenshot FILE]\n"
           "             [--joystick X,Y] [--steer passive|greedy]\n"
           "             [--record FILE] [--inspect PATH] [--render-scale S]\n"
           "       slime --replay FILE [--window] [--size WxH] [--assets DIR]\n"
           "       slime --balance N [--level L[,L...]] [--mode classic|time|versus|all]\n"
           "             [--steer passive|greedy|hunt|all] [--seed FIRST] [--jobs J]\n"
           "             [--csv FILE] [--svg FILE]\n"
           "  Lists take commas (--mode classic,time). Without --level a balance run plays every level.\n"
           "  Without a display (and without --window) the game plays a headless demo round.\n";
}

std::optional<Options> ParseOptions(int argc, char** argv, std::string* error) {
    Options o;
    // Every refusal goes through here; a caller that passes no error string still gets nullopt.
    auto fail = [&](std::string why) -> std::optional<Options> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Moves i onto the value, so the loop's own increment then steps past it. At the end of
        // argv it returns null and leaves i alone.
        auto value = [&](const char* name) -> const char* {
            if (i + 1 >= argc) return nullptr;
            (void)name;
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after this, so a bad argument later in the line still makes the
            // whole parse fail.
            o.help = true;
        } else if (arg == "--window") {
            o.mode = Options::Mode::Window;
        } else if (arg == "--headless") {
            o.mode = Options::Mode::Headless;
        } else if (arg == "--fps") {
            o.showFps = true;
        } else if (arg == "--script" || arg == "--store" || arg == "--assets" || arg == "--screenshot" ||
                   arg == "--joystick" || arg == "--steer" || arg == "--record" || arg == "--replay" ||
                   arg == "--inspect" || arg == "--mode" || arg == "--csv" || arg == "--svg") {
            // arg still views the option's own name after i has moved on, so the comparisons below
            // stay valid.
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
            if (arg == "--csv") o.csvPath = v;
            if (arg == "--svg") o.svgPath = v;
            std::string bad;
            if (arg == "--steer") {
                o.steer = v;
                // idle and both are the older names of passive and passive,greedy.
                if (!KnownWords(o.steer, {"passive", "idle", "greedy", "hunt", "all", "both"}, bad))
                    return fail("--steer: expected passive, greedy, hunt or all, got \"" + bad + "\"");
            }
            if (arg == "--mode") {
                o.playMode = v;
                if (!KnownWords(o.playMode, {"classic", "time", "versus", "all"}, bad))
                    return fail("--mode: expected classic, time, versus or all, got \"" + bad + "\"");
            }
        } else if (arg == "--level") {
            const char* v = value(argv[i]);
            if (!v) return fail("--level needs a number");
            // A second --level replaces the earlier list instead of adding to it.
            o.levels.clear();
            std::string_view list = v;
            for (;;) {
                // For "1,4,6" this reads 1 and cuts the list to "4,6", then reads 4, then 6.
                // Without a comma the count is npos, so substr takes all that is left.
                const std::size_t comma = list.find(',');
                int level = 0;
                if (!ParseNumber(list.substr(0, comma), level) || level < 1 || level > 100000)
                    return fail(std::string("--level: expected level numbers from 1 (such as 4 or 1,4,6), got \"") + v +
                                "\"");
                o.levels.push_back(level);
                if (comma == std::string_view::npos) break;
                list.remove_prefix(comma + 1);
            }
            // The loop has stored at least one level by now, so front() is valid.
            o.level = o.levels.front();
        } else if (arg == "--seed" || arg == "--scene" || arg == "--frames" || arg == "--balance" || arg == "--jobs") {
            const char* v = value(argv[i]);
            if (!v) return fail(std::string(arg) + " needs a number");
            bool ok = false;
            if (arg == "--seed") ok = ParseNumber(v, o.seed);
            // Negative scenes and frame counts are refused because -1 in these fields means the
            // option was not given.
            if (arg == "--scene") ok = ParseNumber(v, o.scene) && o.scene >= 0;
            if (arg == "--frames") ok = ParseNumber(v, o.frames) && o.frames >= 0;
            if (arg == "--balance") {
                ok = ParseNumber(v, o.balanceRounds) && o.balanceRounds >= 1 && o.balanceRounds <= 10000;
                if (!ok)
                    return fail(std::string("--balance: expected a number of rounds from 1 to 10000, got \"") + v +
                                "\"");
            }
            if (arg == "--jobs") {
                ok = ParseNumber(v, o.jobs) && o.jobs >= 1 && o.jobs <= 64;
                if (!ok) return fail(std::string("--jobs: expected 1 to 64, got \"") + v + "\"");
            }
            // Serves --seed, --scene and --frames; the other two have already returned with their
            // own ranges.
            if (!ok) return fail(std::string(arg) + ": expected a whole number, got \"" + v + "\"");
        } else if (arg == "--render-scale") {
            const char* v = value(argv[i]);
            // Written as a negated range so that NaN, which fails both comparisons, is refused as
            // well.
            if (!v || !ParseNumber(std::string_view(v), o.renderScale) ||
                !(o.renderScale >= 0.25f && o.renderScale <= 1.f))
                return fail("--render-scale: expected a number from 0.25 to 1, such as 0.5");
        } else if (arg == "--size") {
            const char* v = value(argv[i]);
            // A missing value becomes empty text, which has no x and so gets the same message as a
            // malformed size.
            const std::string_view size = v ? v : "";
            const auto x = size.find('x');
            // "540x960" splits at index 3 into 540 and 960. The npos test must come first, since x
            // + 1 would otherwise wrap round to 0.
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
