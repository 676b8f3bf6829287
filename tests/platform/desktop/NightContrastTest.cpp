// Plays the start of night and day levels in a window under a virtual display and measures
// how far the player's slime stands out from the road it stands on. Night is darker, but the
// slime (whatever the level's colour) must keep at least the contrast floor that every day
// level clears. tools/slime_contrast.py measures the same boxes on any screenshot.
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "PngReader.h"

namespace {

namespace fs = std::filesystem;

// Smallest difference of relative luminance (0 black, 1 white) between the slime's body and
// the road in front of it.
constexpr double kContrastFloor = 0.15;

struct Box {
    double left, top, right, bottom;  // fractions of the picture
};
constexpr Box kSlime{0.465, 0.468, 0.535, 0.500};  // the body, under its name tag, clear of the face
constexpr Box kGround{0.30, 0.56, 0.70, 0.66};     // the road just in front of it

double Linear(std::uint8_t v) {
    const double c = v / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double MedianLuminance(const testing_support::Image& image, const Box& box) {
    std::vector<double> values;
    const int x0 = static_cast<int>(std::lround(box.left * image.width));
    const int x1 = static_cast<int>(std::lround(box.right * image.width));
    const int y0 = static_cast<int>(std::lround(box.top * image.height));
    const int y1 = static_cast<int>(std::lround(box.bottom * image.height));
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const auto* p = image.at(x, y);
            values.push_back(0.2126 * Linear(p[0]) + 0.7152 * Linear(p[1]) + 0.0722 * Linear(p[2]));
        }
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

TEST(NightContrast, SlimeStandsOutFromTheRoadByNightAsByDay) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no virtual display (xvfb-run)";
    const fs::path dir = fs::temp_directory_path() / ("slime-night-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Level index and what it is: 2 and 5 are night (blue and orange level skins), 3 and 4 day.
    struct Level {
        int index;
        bool night;
    };
    const Level levels[] = {{2, true}, {5, true}, {3, false}, {4, false}};
    {
        std::ofstream script(dir / "script.jsonl");
        for (const Level& l : levels) {
            script << R"({"op":"pref","set":"CurrentLevel","int":)" << l.index << "}\n";
            script << R"({"op":"load","scene":)" << (l.index % 3 == 0 ? 1 : 2) << "}\n";
            script << R"({"op":"step","seconds":3.5})"
                   << "\n";
            script << R"({"op":"screenshot","path":")" << (dir / ("level" + std::to_string(l.index) + ".png")).string()
                   << "\"}\n";
        }
        script << R"({"op":"quit"})"
               << "\n";
    }
    std::string sanitizer = "ASAN_OPTIONS=detect_leaks=0";
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
        sanitizer = "ASAN_OPTIONS='" + std::string(asan) + ":detect_leaks=0'";
    const fs::path log = dir / "run.log";
    const std::string command = sanitizer + " XDG_DATA_HOME='" + dir.string() + "' XDG_CACHE_HOME='" + dir.string() +
                                "' SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x2000x24' '" +
                                std::string(SLIME_GAME_BINARY) + "' --window --size 540x960 --script '" +
                                (dir / "script.jsonl").string() + "' > '" + log.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << "the window run failed; see " << log;
    {
        std::ifstream in(log);
        const std::string output((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (output.find("no window front-end") != std::string::npos) {
            fs::remove_all(dir);
            GTEST_SKIP() << "no window front-end in this build";
        }
    }
    for (const Level& l : levels) {
        const fs::path shot = dir / ("level" + std::to_string(l.index) + ".png");
        testing_support::Image image;
        std::string error;
        ASSERT_TRUE(testing_support::ReadPng(shot.string(), image, &error)) << error << "; see " << log;
        const double slime = MedianLuminance(image, kSlime), ground = MedianLuminance(image, kGround);
        EXPECT_GE(std::abs(slime - ground), kContrastFloor)
            << (l.night ? "night" : "day") << " level " << l.index << ": slime " << slime << ", road " << ground
            << " in " << shot;
    }
    if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
