// The note that a launch has warmed the driver's shader cache: found again only for the same
// driver and build, and a note that cannot be read or written only means warming up again.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/desktop/ShaderWarmup.h"

namespace {

namespace fs = std::filesystem;
using platform::desktop::ShaderWarmup;

TEST(ShaderWarmupNote, IsFoundOnlyForTheKeyItWasWrittenFor) {
    const fs::path dir = fs::temp_directory_path() / ("slime-warmup-note-" + std::to_string(::getpid()));
    const std::string path = (dir / "nested" / "shader-warmup").string();
    ShaderWarmup written;
    written.RememberIn(path, "driver A\nbuild 1");
    EXPECT_FALSE(written.Remembered()) << "no file yet";
    written.Remember();  // makes the missing folders too
    EXPECT_TRUE(written.Remembered());

    struct Case {
        const char* key;
        bool found;
    };
    for (const Case& c : {Case{"driver A\nbuild 1", true}, Case{"driver A\nbuild 2", false},
                          Case{"driver B\nbuild 1", false}, Case{"", false}}) {
        ShaderWarmup later;
        later.RememberIn(path, c.key);
        EXPECT_EQ(later.Remembered(), c.found) << c.key;
    }

    // A damaged or emptied note is not taken for the right one.
    for (const char* damaged : {"", "zz\n", "\n\n"}) {
        std::ofstream(path) << damaged;
        EXPECT_FALSE(written.Remembered()) << "'" << damaged << "'";
    }
    fs::remove_all(dir);
}

TEST(ShaderWarmupNote, AnUnwritablePlaceOnlyMeansNoNote) {
    ShaderWarmup warmup;
    warmup.RememberIn("/proc/no-such-folder/shader-warmup", "key");
    warmup.Remember();
    EXPECT_FALSE(warmup.Remembered());
    ShaderWarmup nowhere;  // never told where: nothing is remembered, nothing written
    nowhere.Remember();
    EXPECT_FALSE(nowhere.Remembered());
}

}  // namespace
