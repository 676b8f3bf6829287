/*
 * Runs the synth program as a separate process on a small sound table, then reads back the WAV
 * files it wrote and checks format, length and loudness. The folder name holds the process id, so
 * runs side by side do not mix their files. The expected names are clips written whatever the
 * table says, plus those the table adds.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/WavFile.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::int16_t> ReadSamples(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::int16_t> out;
    // Samples start after the 44-byte header of a plain PCM file, low byte first. The low byte
    // goes through unsigned char, or its sign would overwrite the high byte: FE FF gives -2. An
    // odd last byte is skipped.
    for (std::size_t i = 44; i + 1 < bytes.size(); i += 2)
        out.push_back(static_cast<std::int16_t>(static_cast<unsigned char>(bytes[i]) | (bytes[i + 1] << 8)));
    return out;
}

TEST(SynthSounds, EveryClipTheTableNamesIsWrittenAndAudible) {
    const fs::path dir = fs::temp_directory_path() / ("slime-synth-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path table = dir / "table.json";
    fs::create_directories(dir);
    // The rows cover an .ogg name that is written as .wav, a sound without a recipe that still
    // gets a file, and a path leading out of the folder. The temporary stream closes at the end of
    // the statement, so the table is complete before the program starts.
    std::ofstream(table) << R"({"sounds": [{"name": "Swallow", "clip": "gulp.ogg"},
                                           {"name": "NoSuchRecipe", "clip": "mystery.wav"},
                                           {"name": "Cash", "clip": "../escape.wav"}]})";
    const std::string command =
        std::string(SLIME_SYNTH_BINARY) + " --out " + dir.string() + " --table " + table.string() + " 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const char* names[] = {"Theme", "Birds",   "Ambient", "Carhorns", "Tap",       "Win",  "Cash",   "CoinDrop",
                           "Death", "Swallow", "Time",    "WinSfx",   "Completed", "gulp", "mystery"};
    for (const char* name : names) {
        const fs::path file = dir / (std::string(name) + ".wav");
        const auto info = platform::ReadWavInfo(file.string());
        ASSERT_TRUE(info) << name;
        EXPECT_EQ(info->channels, 1) << name;
        EXPECT_EQ(info->sampleRate, 44100) << name;
        EXPECT_EQ(info->bitsPerSample, 16) << name;
        const auto samples = ReadSamples(file);
        // One channel means one sample per frame, so this catches a header that disagrees with the
        // data.
        ASSERT_EQ(samples.size(), info->frames) << name;
        double sum = 0;
        for (auto s : samples) sum += static_cast<double>(s) * s;
        // Root mean square as a share of full scale: the 0.03 limit is about 983 of 32768. A file
        // without samples gives NaN, which fails the comparison too.
        const double rms = std::sqrt(sum / samples.size()) / 32768;
        EXPECT_GT(rms, 0.03) << name << " is nearly silent";
    }
    // The loops the scenes rely on are long enough to not sound like a stutter.
    for (const char* loop : {"Theme", "Birds", "Ambient", "Carhorns"})
        EXPECT_GT(platform::ReadWavInfo((dir / (std::string(loop) + ".wav")).string())->seconds(), 5) << loop;
    // A clip name with a folder part is not written outside the folder.
    EXPECT_FALSE(fs::exists(dir.parent_path() / "escape.wav"));
    fs::remove_all(dir);
}

}  // namespace
