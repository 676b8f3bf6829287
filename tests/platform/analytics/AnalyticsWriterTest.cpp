// The writer without a thread of its own (as in a web page): every line is on disk when
// Append returns, with the same rotation and the same single error as the threaded writer.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/analytics/AnalyticsWriter.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path = fs::temp_directory_path() /
                    ("slime-writer-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::remove_all(path); }
    ~TempDir() { fs::remove_all(path); }
};

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace

TEST(AnalyticsWriterInline, EachLineIsWrittenBeforeAppendReturnsAndRotates) {
    TempDir dir;
    const fs::path file = dir.path / "sub" / "a.jsonl";
    AnalyticsWriter writer(file.string(), 100, /*ownThread=*/false);
    writer.Append("first");
    // Read while the writer is alive and unflushed: an inline writer has nothing pending.
    EXPECT_EQ(Lines(file), std::vector<std::string>{"first"});
    for (int n = 0; n < 30; ++n) writer.Append("line " + std::to_string(n));
    writer.Flush();  // returns at once: nothing is queued
    EXPECT_TRUE(fs::exists(file.string() + ".1"));
    EXPECT_LE(fs::file_size(file), 100u);
    EXPECT_EQ(Lines(file).back(), "line 29");
    EXPECT_FALSE(writer.TakeError());
}

TEST(AnalyticsWriterInline, AFailedWriteIsReportedOnceAndLaterLinesAreDropped) {
    TempDir dir;
    fs::create_directories(dir.path);
    std::ofstream(dir.path / "file") << "x";
    AnalyticsWriter writer((dir.path / "file" / "a.jsonl").string(), 1000, /*ownThread=*/false);
    writer.Append("one");
    writer.Append("two");
    auto error = writer.TakeError();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find("cannot write"), std::string::npos);
    EXPECT_FALSE(writer.TakeError());
}
