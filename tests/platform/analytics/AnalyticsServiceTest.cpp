/*
 * Sends reports to AnalyticsService under a pinned clock and checks them where they end up: in the
 * memory list and in a file of JSON lines. The file is written in the background, so a test reads
 * it only after Flush or after the service was destroyed at the end of an inner block. Tests that
 * touch the disk work in a TempDir of their own. The last test checks the conversion from ticks to
 * ISO time by itself.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/WallClock.h"
#include "platform/analytics/AnalyticsService.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// 2024-03-05 06:07:08.250 as wall ticks.
constexpr std::uint64_t kPinned =
    WallClock::kUnixEpochTicks + 1709618828ull * WallClock::kTicksPerSecond + 250 * WallClock::kTicksPerMillisecond;

// Joins the run's random seed and the running test's name into a path, so it has to be constructed
// inside a test. Leftovers are removed, but the folder is not created: that is up to the service
// or the test.
class TempDir {
public:
    TempDir() {
        path_ = fs::temp_directory_path() /
                ("slime-analytics-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    fs::path operator/(const std::string& name) const { return path_ / name; }

private:
    fs::path path_;
};

// A missing file gives an empty list. A line that is not complete JSON makes parse throw, which
// fails the test.
std::vector<nlohmann::json> ReadLines(const fs::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
    return out;
}

// Time never moves, so time and ticks can be compared exactly.
AnalyticsService::Clock Pinned() {
    return [] { return kPinned; };
}

TEST(AnalyticsService, BackgroundWriterLeavesOneLinePerReportWhenDestroyed) {
    TempDir dir;
    const fs::path file = dir / "nested/analytics.jsonl";  // the folder does not exist yet
    std::string session;
    {
        AnalyticsService analytics({file.string()}, Pinned());
        // Copied out because the service is gone by the time the lines are compared.
        session = analytics.sessionId();
        analytics.NewDesignEvent("TimerOver12");
        analytics.GameFinished(true, 1.f, "12");
    }
    // Nothing was flushed by hand: the destructor has to write what is still queued before it
    // returns.
    const auto lines = ReadLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "TimerOver12");
    EXPECT_EQ(lines[0]["type"], "design");
    EXPECT_EQ(lines[0]["fields"], nlohmann::json::object());
    EXPECT_EQ(lines[0]["time"], "2024-03-05T06:07:08.250");
    EXPECT_EQ(lines[0]["ticks"].get<std::uint64_t>(), kPinned);
    EXPECT_EQ(lines[0]["session"], session);
    EXPECT_EQ(lines[1]["type"], "level_finished");
    EXPECT_EQ(lines[1]["fields"],
              (nlohmann::json{
                  {"completed", true}, {"score", 1.0}, {"level", "12"}, {"properties", nlohmann::json::object()}}));
    // Numbering starts at 1. With the clock pinned, seq is what tells the order of two reports.
    EXPECT_EQ(lines[1]["seq"].get<int>(), 2);
    EXPECT_EQ(session.size(), 32u);
    EXPECT_EQ(session.find_first_not_of("0123456789abcdef"), std::string::npos) << session;
}

TEST(AnalyticsService, EachRunHasItsOwnSessionAndAppendsToTheFile) {
    TempDir dir;
    const fs::path file = dir / "analytics.jsonl";
    std::string first;
    {
        AnalyticsService analytics({file.string()}, Pinned());
        first = analytics.sessionId();
        analytics.NewDesignEvent("A");
    }
    {
        AnalyticsService analytics({file.string()}, Pinned());
        // Both runs read the same pinned time, so the id cannot come from the clock alone.
        EXPECT_NE(analytics.sessionId(), first);
        analytics.NewDesignEvent("B");
        // The service is still alive here, so without the flush the second line might not be on
        // disk yet.
        analytics.Flush();
        const auto lines = ReadLines(file);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0]["session"], first);
        EXPECT_EQ(lines[1]["session"], analytics.sessionId());
    }
}

TEST(AnalyticsService, MemoryOnlyKeepsTheLatestReportsForTheDriver) {
    AnalyticsService analytics({}, Pinned());
    EXPECT_EQ(analytics.path(), "");
    const std::size_t extra = 5;
    for (std::size_t n = 0; n < AnalyticsService::kMemoryReports + extra; ++n)
        analytics.NewDesignEvent(fmt::format("E{}", n));
    EXPECT_EQ(analytics.reports().size(), AnalyticsService::kMemoryReports);
    // With five reports too many, E0 to E4 are dropped and E5 is the oldest left; reportCount
    // still includes the dropped ones.
    EXPECT_EQ(analytics.reports().front()["name"], fmt::format("E{}", extra));
    EXPECT_EQ(analytics.reportCount(), AnalyticsService::kMemoryReports + extra);
}

TEST(AnalyticsService, FileRotatesInsteadOfGrowingWithoutBound) {
    TempDir dir;
    const fs::path file = dir / "analytics.jsonl";
    {
        // The limit is 2000 bytes. Name, time and session alone take 22 + 23 + 32 = 77 characters
        // a line, so 100 lines pass 7,700 bytes and cross it several times.
        AnalyticsService analytics({file.string(), 2000}, Pinned());
        for (int n = 0; n < 100; ++n) analytics.NewDesignEvent("GameMode_ButtonPressed");
    }
    ASSERT_TRUE(fs::exists(fs::path(file.string() + ".1")));
    // Neither file may pass the limit, so room has to be checked before a line is written, not
    // after.
    EXPECT_LE(fs::file_size(file), 2000u);
    EXPECT_LE(fs::file_size(file.string() + ".1"), 2000u);
    // Nothing is cut in half: every line of both files parses.
    EXPECT_GT(ReadLines(file).size() + ReadLines(file.string() + ".1").size(), 0u);
}

TEST(AnalyticsService, WriteFailureIsLoggedOnceAndReportsStayInMemory) {
    TempDir dir;
    // A regular file stands where the path needs a folder, so opening fails whatever the user's
    // permissions are.
    const fs::path blocker = dir / "not-a-folder";
    fs::create_directories(blocker.parent_path());
    std::ofstream(blocker) << "x";
    log::Capture capture;
    {
        AnalyticsService analytics({(blocker / "analytics.jsonl").string()}, Pinned());
        for (int n = 0; n < 3; ++n) {
            analytics.NewDesignEvent("E");
            // Flushing each time settles one failed write before the next report, giving the error
            // three chances to be logged.
            analytics.Flush();
        }
        EXPECT_EQ(analytics.reports().size(), 3u);
    }
    // Counted after the service is destroyed, so an error logged during shutdown would be
    // included.
    const auto errors = std::count_if(capture.lines().begin(), capture.lines().end(), [](const std::string& l) {
        return l.find("Analytics: cannot write") != std::string::npos;
    });
    EXPECT_EQ(errors, 1);
}

TEST(AnalyticsService, IsoTimeOfTicks) {
    // Tick 0 is the start of year 1. The last case is one tick short of the next second and has to
    // read .999: milliseconds are cut, as rounding up would carry into 29 February.
    struct Case {
        std::uint64_t ticks;
        const char* iso;
    } cases[] = {
        {0, "0001-01-01T00:00:00.000"},
        {WallClock::kUnixEpochTicks, "1970-01-01T00:00:00.000"},
        {kPinned, "2024-03-05T06:07:08.250"},
        {WallClock::kUnixEpochTicks + 951782399ull * WallClock::kTicksPerSecond + 9'999'999, "2000-02-28T23:59:59.999"},
    };
    for (const auto& c : cases) EXPECT_EQ(IsoTimeFromTicks(c.ticks), c.iso) << c.ticks;
}

}  // namespace
