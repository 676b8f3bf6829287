// Plays the window build under a virtual display for a few seconds with the stick held and
// looks at the screenshot it writes: a real scene, not a blank or a single colour.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "PngReader.h"
#include "content/ContentLoader.h"

namespace {

namespace fs = std::filesystem;

bool HaveProgram(const char* name) {
    const std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

TEST(DesktopWindowSmoke, PlaySceneDrawsTheCityAndTheSlime) {
    if (!HaveProgram("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path dir = fs::temp_directory_path() / ("slime-smoke-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path shot = dir / "shot.png";
    const fs::path log = dir / "run.log";
    // The system's OpenGL driver is unloaded before a leak check could name what it kept, so
    // leak checking is off for this one process when the suite runs under the sanitizers.
    std::string sanitizer = "ASAN_OPTIONS=detect_leaks=0";
    if (const char* asan = std::getenv("ASAN_OPTIONS")) sanitizer = "ASAN_OPTIONS='" + std::string(asan) + ":detect_leaks=0'";
    // XDG_DATA_HOME keeps the run's analytics out of the user's own data folder.
    const std::string command = sanitizer + " XDG_DATA_HOME='" + dir.string() + "' SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x2000x24' '" +
                                std::string(SLIME_GAME_BINARY) + "' --window --scene 1 --store '" +
                                (dir / "progress.db").string() + "' --frames 360 --joystick 0.2,1 --screenshot '" +
                                shot.string() + "' > '" + log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    {
        std::ifstream output(log);
        const std::string text((std::istreambuf_iterator<char>(output)), std::istreambuf_iterator<char>());
        if (text.find("no window front-end") != std::string::npos) {
            fs::remove_all(dir);
            GTEST_SKIP() << "this build has no window front-end";
        }
    }
    ASSERT_EQ(status, 0) << "the window run failed; see " << log;
    ASSERT_TRUE(fs::exists(shot)) << "no screenshot; see " << log;

    testing_support::Image image;
    std::string error;
    ASSERT_TRUE(testing_support::ReadPng(shot.string(), image, &error)) << error;
    EXPECT_EQ(image.width, 540);
    EXPECT_EQ(image.height, 960);

    // Many distinct colours: a drawn city, not a cleared screen.
    std::set<int> colours;
    for (std::size_t i = 0; i + 2 < image.rgb.size(); i += 3)
        colours.insert((image.rgb[i] >> 4) << 8 | (image.rgb[i + 1] >> 4) << 4 | (image.rgb[i + 2] >> 4));
    EXPECT_GE(colours.size(), 40u);

    // The slime wears the default skin; some pixel near the centre is close to its colour.
    auto content = game::LoadContent(game::DefaultAssetDir());
    ASSERT_TRUE(content) << content.error;
    const auto* skin = content.content->skins.Find(0);
    ASSERT_NE(skin, nullptr);
    const int want[3] = {int(skin->bodyColor.r * 255), int(skin->bodyColor.g * 255), int(skin->bodyColor.b * 255)};
    int close = 0;
    for (int y = image.height * 3 / 10; y < image.height * 7 / 10; ++y)
        for (int x = image.width * 3 / 10; x < image.width * 7 / 10; ++x) {
            const auto* p = image.at(x, y);
            const int d = std::abs(p[0] - want[0]) + std::abs(p[1] - want[1]) + std::abs(p[2] - want[2]);
            if (d < 90) ++close;
        }
    EXPECT_GE(close, 200) << "the slime's colour is missing near the centre of " << shot;
    fs::remove_all(dir);
}

}  // namespace
