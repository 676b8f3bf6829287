#pragma once
// Command-line options of the game executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    enum class Mode { Auto, Window, Headless };
    Mode mode = Mode::Auto;
    std::string script;     // --script FILE or "-": run the automation driver
    std::string storePath;  // --store FILE: saved progress in another file
    std::string assetDir;   // --assets DIR
    std::uint64_t seed = 1;
    int scene = -1;  // --scene N: start in this scene instead of the home scene
    int width = 540, height = 960;
    bool showFps = false;
    std::string screenshotPath;  // --screenshot FILE: write a PNG after --frames frames, then exit
    int frames = -1;             // --frames N: run N frames, then exit
    std::string joystick;        // --joystick X,Y: hold the stick (for window smoke tests)
    // --balance N: play N seeded rounds per case headless and print the balance figures.
    int balanceRounds = 0;
    int level = 0;            // --level L (from 1): the level to play; 0 picks per command
    std::vector<int> levels;  // --level L,L,...: every level named, in order (level is the first)
    std::string steer;        // --steer passive|greedy|hunt|all (lists with commas): how the player steers
    std::string playMode;     // --mode classic|time|versus|all (lists with commas): balance runs only
    std::string csvPath;      // --csv FILE: the balance table as CSV
    std::string svgPath;      // --svg FILE: the balance chart
    int jobs = 0;             // --jobs J: balance rounds played at once (0: up to 4, by the machine)
    std::string recordPath;   // --record FILE: keep each round's replay (the last one) in FILE
    std::string replayPath;   // --replay FILE: play a recorded round back and check its end
    // --inspect PATH (development builds): open the inspector at launch on this object.
    std::string inspectPath;
    // --render-scale S (0.25..1): draw the world at this share of the window's pixels on each
    // axis all the time, instead of the authored range that follows the frame rate.
    float renderScale = 0;
    bool help = false;
};

// Parses argv; on a bad argument returns nullopt and sets error to one line.
std::optional<Options> ParseOptions(int argc, char** argv, std::string* error);
const char* UsageText();

}  // namespace app
