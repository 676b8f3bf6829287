// The balance report reads what the balance run prints: a short run must give a full table,
// a CSV row per case and a chart, so a change to the run's output cannot break it unseen.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

// Reads the file byte for byte, whitespace included. A file that cannot be opened gives an empty
// string, so a missing report shows up as a failed expectation.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BalanceReport, ShortRunWritesTableCsvAndChart) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    // The process id keeps runs at the same time apart. Clearing the directory stops reports left
    // by an earlier run from satisfying the checks.
    const fs::path dir = fs::temp_directory_path() / ("slime-balance-report-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    // One round on levels 1 and 4 with one steer makes two cases. The log lies beside the output
    // directory, not in it, because the shell opens it before the script runs and the directory
    // has just been removed.
    const std::string command = "python3 '" + std::string(SLIME_TEST_DIR) + "/../scripts/balance_report.py' --slime '" +
                                SLIME_GAME_BINARY + "' --rounds 1 --levels 1,4 --steer greedy --out '" +
                                dir.string() + "' > '" + (dir.string() + ".log") + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << Slurp(dir.string() + ".log");

    const std::string table = Slurp(dir / "report.md");
    EXPECT_NE(table.find("| 1 | greedy | 1 |"), std::string::npos) << table;
    EXPECT_NE(table.find("| 4 | greedy | 1 |"), std::string::npos) << table;

    std::istringstream csv(Slurp(dir / "report.csv"));
    std::string header, row;
    std::getline(csv, header);
    // Finding the text at position 0 is a prefix test, so columns may be added after these.
    EXPECT_EQ(header.rfind("level,steer,rounds,bottom_third_pct,median_points,scale_20", 0), 0u) << header;
    int rows = 0;
    while (std::getline(csv, row))
        if (!row.empty()) ++rows;
    EXPECT_EQ(rows, 2);

    const std::string chart = Slurp(dir / "chart.svg");
    EXPECT_EQ(chart.rfind("<svg", 0), 0u);
    EXPECT_NE(chart.find("level 4, greedy"), std::string::npos);
    EXPECT_NE(chart.find("<polyline"), std::string::npos);
    fs::remove_all(dir);
    fs::remove(dir.string() + ".log");
}

TEST(BalanceReport, BadArgumentsAreRefusedWithAMessage) {
    if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    const fs::path log = fs::temp_directory_path() / ("slime-balance-args-" + std::to_string(::getpid()) + ".log");
    const std::string script = "python3 '" + std::string(SLIME_TEST_DIR) + "/../scripts/balance_report.py' --slime '" +
                               SLIME_GAME_BINARY + "' ";
    for (const char* bad : {"--steer sideways", "--levels one", "--rounds 0"}) {
        const std::string command = script + std::string(bad) + " > '" + log.string() + "' 2>&1";
        EXPECT_NE(std::system(command.c_str()), 0) << bad;
        // A failing exit could also come from a crash, so the message must start by naming an
        // option. Each case overwrites the log of the one before.
        EXPECT_NE(Slurp(log).find("balance_report: --"), std::string::npos) << bad << ": " << Slurp(log);
    }
    fs::remove(log);
}

}  // namespace
