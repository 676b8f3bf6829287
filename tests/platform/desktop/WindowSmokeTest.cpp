// Plays the window build under a virtual display for a few seconds with the stick held and
// looks at the screenshot it writes: a real scene, not a blank or a single colour. The same
// runs on an OpenGL ES 3.0 context (the API a browser or a phone offers) where the machine's
// driver gives one.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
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

// Runs the game binary in a window under a virtual display with these arguments; the output
// goes to dir/run.log. Skips the test when there is no display server or no window front-end.
struct WindowRun {
    fs::path dir, log;
    int status = -1;
    bool skipped = false;
    std::string why;  // why it was skipped
    std::string output;
};

// The value of SLIME_GL for each API the window can draw with.
constexpr const char* kDesktopGl = "gl";
constexpr const char* kEs = "es";

WindowRun RunWindow(const std::string& name, const std::string& arguments, const char* gl = kDesktopGl) {
    WindowRun run;
    if (!HaveProgram("xvfb-run")) {
        run.skipped = true;
        run.why = "no virtual display (xvfb-run)";
        return run;
    }
    run.dir = fs::temp_directory_path() / ("slime-" + name + "-" + gl + "-" + std::to_string(::getpid()));
    fs::create_directories(run.dir);
    run.log = run.dir / "run.log";
    // The system's OpenGL driver is unloaded before a leak check could name what it kept, so
    // leak checking is off for this one process when the suite runs under the sanitizers.
    std::string sanitizer = "ASAN_OPTIONS=detect_leaks=0";
    if (const char* asan = std::getenv("ASAN_OPTIONS"))
        sanitizer = "ASAN_OPTIONS='" + std::string(asan) + ":detect_leaks=0'";
    // XDG_DATA_HOME keeps the run's analytics out of the user's own data folder; XDG_CACHE_HOME
    // gives it an empty shader cache, so each test launches as a player's first launch does.
    // On ES, Mesa is held to 3.0 (it offers 3.2 otherwise), the level a browser's WebGL2 has.
    const std::string api =
        std::string(" SLIME_GL=") + gl + (std::string(gl) == kEs ? " MESA_GLES_VERSION_OVERRIDE=3.0" : "");
    const std::string command = sanitizer + api + " XDG_DATA_HOME='" + run.dir.string() + "' XDG_CACHE_HOME='" +
                                run.dir.string() + "' SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x2000x24' '" +
                                std::string(SLIME_GAME_BINARY) + "' --window --store '" +
                                (run.dir / "progress.db").string() + "' " + arguments + " > '" + run.log.string() +
                                "' 2>&1";
    run.status = std::system(command.c_str());
    std::ifstream output(run.log);
    run.output.assign(std::istreambuf_iterator<char>(output), std::istreambuf_iterator<char>());
    if (run.output.find("no window front-end") != std::string::npos) {
        fs::remove_all(run.dir);
        run.skipped = true;
        run.why = "no window front-end in this build";
    } else if (std::string(gl) == kEs && run.output.find("no window (") != std::string::npos &&
               run.output.find("OpenGL ES 3.0") != std::string::npos) {
        // The game falls back to a headless round when the driver has no ES context to give.
        fs::remove_all(run.dir);
        run.skipped = true;
        run.why = "the OpenGL driver gives no OpenGL ES 3.0 context here: " +
                  run.output.substr(run.output.find("no window ("), 200);
    }
    return run;
}

// At full resolution, and with the world drawn at half the window's resolution and stretched
// over it: the same window-sized picture of the city and the slime, on either API.
struct SmokeCase {
    const char* arguments;
    const char* gl;
};
void PrintTo(const SmokeCase& c, std::ostream* out) { *out << "SLIME_GL=" << c.gl << " '" << c.arguments << "'"; }

class DesktopWindowSmoke : public ::testing::TestWithParam<SmokeCase> {};

TEST_P(DesktopWindowSmoke, PlaySceneDrawsTheCityAndTheSlime) {
    const fs::path shot = fs::temp_directory_path() / ("slime-smoke-shot-" + std::string(GetParam().gl) + "-" +
                                                       std::to_string(::getpid()) + ".png");
    const WindowRun run = RunWindow("smoke",
                                    std::string("--scene 1 --frames 360 --joystick 0.2,1 ") + GetParam().arguments +
                                        " --screenshot '" + shot.string() + "'",
                                    GetParam().gl);
    if (run.skipped) GTEST_SKIP() << run.why;
    const int status = run.status;
    const fs::path& log = run.log;
    const fs::path& dir = run.dir;
    ASSERT_EQ(status, 0) << "the window run failed; see " << log;
    ASSERT_TRUE(fs::exists(shot)) << "no screenshot; see " << log;
    // Drawn on the API asked for, and every call the renderers made is one it takes.
    if (std::string(GetParam().gl) == kEs) {
        EXPECT_NE(run.output.find("OpenGL ES 3."), std::string::npos) << run.output;
    }
    EXPECT_EQ(run.output.find("OpenGL error"), std::string::npos) << run.output;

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
    fs::remove(shot);
}

INSTANTIATE_TEST_SUITE_P(Scales, DesktopWindowSmoke,
                         ::testing::Values(SmokeCase{"", kDesktopGl}, SmokeCase{"--render-scale 0.5", kDesktopGl},
                                           SmokeCase{"", kEs}, SmokeCase{"--render-scale 0.5", kEs}),
                         [](const ::testing::TestParamInfo<SmokeCase>& test) {
                             return std::string(test.param.gl) + (test.param.arguments[0] ? "HalfScale" : "FullScale");
                         });

// The frame-rate readout draws its first text after two seconds and closes its font at exit,
// next to the UI's own text: a run of a few seconds with it must end cleanly.
TEST(DesktopWindowRun, FrameRateReadoutRunEndsCleanly) {
    const WindowRun run = RunWindow("fps", "--scene 2 --fps --frames 300");
    if (run.skipped) GTEST_SKIP() << run.why;
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("fps "), std::string::npos) << "no frame-rate report in " << run.output;
    fs::remove_all(run.dir);
}

// A first launch builds its shaders on helper threads before the first frame and remembers it
// in the cache folder; the next launch skips that. Neither may change a pixel of the picture.
TEST(DesktopWindowRun, ShaderWarmupOnAFirstLaunchLeavesThePictureAsItIs) {
    const fs::path scratch = fs::temp_directory_path() / ("slime-warmup-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    auto launch = [&](const std::string& shot) {
        const fs::path script = scratch / (shot + ".jsonl");
        std::ofstream(script) << "{\"op\":\"start\"}\n{\"op\":\"step\",\"frames\":20}\n"
                              << "{\"op\":\"screenshot\",\"path\":\"" << (scratch / (shot + ".png")).string()
                              << "\"}\n";
        return RunWindow("warmup", "--script '" + script.string() + "'");
    };
    const WindowRun first = launch("first");
    if (first.skipped) GTEST_SKIP() << first.why;
    ASSERT_EQ(first.status, 0) << first.output;
    const fs::path marker = first.dir / "slimecity" / "shader-warmup";
    ASSERT_TRUE(fs::exists(marker)) << "the first launch did not record its warm-up";
    const auto warmedAt = fs::last_write_time(marker);

    const WindowRun second = launch("second");
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_EQ(fs::last_write_time(marker), warmedAt) << "the second launch warmed up again";

    testing_support::Image a, b;
    std::string error;
    ASSERT_TRUE(testing_support::ReadPng((scratch / "first.png").string(), a, &error)) << error;
    ASSERT_TRUE(testing_support::ReadPng((scratch / "second.png").string(), b, &error)) << error;
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    EXPECT_TRUE(a.rgb == b.rgb) << "the home screen differs between a launch that warmed up and one that did not";
    fs::remove_all(first.dir);
    fs::remove_all(scratch);
}

// The same seeded home screen on desktop GL and on ES, with the world drawn at half scale and
// stretched: the UI's shapes, its text (coverage textures, stored differently on ES) and its
// pictures, over the world copied out of the window. A driver may round a little differently
// between its two APIs; a missing or miscoloured element is thousands of pixels.
TEST(DesktopWindowRun, EsDrawsTheHomeScreenAsDesktopGlDoes) {
    const fs::path scratch = fs::temp_directory_path() / ("slime-apis-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    auto launch = [&](const char* gl) {
        const fs::path script = scratch / (std::string(gl) + ".jsonl");
        std::ofstream(script) << "{\"op\":\"seed\",\"value\":7}\n{\"op\":\"start\"}\n{\"op\":\"step\",\"frames\":60}\n"
                              << "{\"op\":\"screenshot\",\"path\":\"" << (scratch / (std::string(gl) + ".png")).string()
                              << "\"}\n";
        return RunWindow("apis", "--render-scale 0.5 --script '" + script.string() + "'", gl);
    };
    const WindowRun desktop = launch(kDesktopGl);
    if (desktop.skipped) GTEST_SKIP() << desktop.why;
    ASSERT_EQ(desktop.status, 0) << desktop.output;
    const WindowRun es = launch(kEs);
    if (es.skipped) GTEST_SKIP() << es.why;
    ASSERT_EQ(es.status, 0) << es.output;
    ASSERT_NE(es.output.find("OpenGL ES 3."), std::string::npos) << "not drawn on ES: " << es.output;
    EXPECT_EQ(es.output.find("OpenGL error"), std::string::npos) << es.output;

    testing_support::Image a, b;
    std::string error;
    ASSERT_TRUE(testing_support::ReadPng((scratch / "gl.png").string(), a, &error)) << error;
    ASSERT_TRUE(testing_support::ReadPng((scratch / "es.png").string(), b, &error)) << error;
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    std::size_t differing = 0;
    for (std::size_t i = 0; i + 2 < a.rgb.size(); i += 3) {
        int most = 0;
        for (std::size_t c = 0; c < 3; ++c) most = std::max(most, std::abs(int(a.rgb[i + c]) - int(b.rgb[i + c])));
        if (most > 8) ++differing;
    }
    // Mesa's llvmpipe gives the very same picture on both; 0.2 % leaves room for other drivers.
    const std::size_t pixels = a.rgb.size() / 3;
    EXPECT_LE(differing, pixels / 500) << differing << " of " << pixels << " pixels differ between "
                                       << (scratch / "gl.png") << " and " << (scratch / "es.png");
    if (differing <= pixels / 500) fs::remove_all(scratch);
    fs::remove_all(desktop.dir);
    fs::remove_all(es.dir);
}

}  // namespace
