// The balance run as a designer uses it: a short run prints the table and writes CSV and an
// SVG chart; the figures do not depend on how many rounds play at once; bad arguments are
// refused with a message that says what is wrong.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Split(const std::string& text, char by) {
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) parts.push_back(part);
    return parts;
}

// Whether every element is closed in order and the document is one <svg> element; returns
// what is wrong, or empty.
std::string XmlFault(const std::string& xml) {
    std::vector<std::string> open;
    std::size_t at = 0;
    bool rootSeen = false;
    while ((at = xml.find('<', at)) != std::string::npos) {
        const std::size_t end = xml.find('>', at);
        if (end == std::string::npos) return "a tag is not closed";
        const std::string tag = xml.substr(at + 1, end - at - 1);
        at = end + 1;
        if (tag.empty()) return "an empty tag";
        if (tag[0] == '/') {
            if (open.empty() || open.back() != tag.substr(1)) return "</" + tag.substr(1) + "> closes nothing open";
            open.pop_back();
            continue;
        }
        const std::string name = tag.substr(0, tag.find_first_of(" \n/"));
        if (open.empty() && rootSeen) return "more than one root element";
        if (open.empty()) {
            if (name != "svg") return "the root is <" + name + ">";
            rootSeen = true;
        }
        // Attribute values are quoted in pairs.
        if (std::count(tag.begin(), tag.end(), '"') % 2) return "unbalanced quotes in <" + name + ">";
        if (tag.back() != '/') open.push_back(name);
    }
    if (!open.empty()) return "<" + open.back() + "> is never closed";
    return rootSeen ? "" : "no <svg> element";
}

class BalanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("slime-balance-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }
    int Slime(const std::string& arguments, std::string* out, std::string* err) {
        const fs::path o = dir_ / "out.txt", e = dir_ / "err.txt";
        const std::string command =
            std::string("'") + SLIME_GAME_BINARY + "' " + arguments + " > '" + o.string() + "' 2> '" + e.string() + "'";
        const int raw = std::system(command.c_str());
        *out = Slurp(o);
        *err = Slurp(e);
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    fs::path dir_;
};

TEST_F(BalanceTest, ShortRunPrintsTheTableAndWritesCsvAndChart) {
    std::string out, err;
    const fs::path csv = dir_ / "b.csv", svg = dir_ / "b.svg";
    ASSERT_EQ(Slime("--balance 1 --level 4 --mode classic,time --steer passive,greedy --jobs 2 --csv '" + csv.string() +
                        "' --svg '" + svg.string() + "'",
                    &out, &err),
              0)
        << err;

    // One row per level, mode and player, under a header naming the size bands.
    for (const char* needed :
         {"rank lo/md/hi", "points md (p10-p90)", "size 2.5 s (n)", "size 14 s (n)", "size 25 s (n)", "deaths", "wins"})
        EXPECT_NE(out.find(needed), std::string::npos) << needed << "\n" << out;
    for (const char* row : {"4  classic  passive", "4  classic  greedy", "4  time     passive", "4  time     greedy"})
        EXPECT_NE(out.find(row), std::string::npos) << row << "\n" << out;

    const auto lines = Split(Slurp(csv), '\n');
    ASSERT_EQ(lines.size(), 5u) << Slurp(csv);
    const auto header = Split(lines[0], ',');
    const std::vector<std::string> leading = {"level",
                                              "mode",
                                              "player",
                                              "rounds",
                                              "rank_min",
                                              "rank_median",
                                              "rank_max",
                                              "first_place_pct",
                                              "points_median",
                                              "points_p10",
                                              "points_p90",
                                              "size_2.5_median_s",
                                              "size_2.5_reached",
                                              "size_14_median_s",
                                              "size_14_reached",
                                              "size_25_median_s",
                                              "size_25_reached",
                                              "deaths",
                                              "wins"};
    ASSERT_GE(header.size(), leading.size());
    EXPECT_EQ(std::vector<std::string>(header.begin(), header.begin() + static_cast<long>(leading.size())), leading);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // An empty last field (a band never reached) still counts as a column.
        auto cells = Split(lines[i] + ",", ',');
        EXPECT_EQ(cells.size(), header.size()) << lines[i];
    }
    // The greedy player grows through the first band; the passive one never leaves the start.
    const auto greedy = Split(lines[2], ',');
    const auto passive = Split(lines[1], ',');
    ASSERT_EQ(greedy[2], "greedy");
    ASSERT_EQ(passive[2], "passive");
    EXPECT_EQ(greedy[12], "1");
    EXPECT_GT(std::stod(greedy[11]), 0.0);
    EXPECT_EQ(passive[12], "0");
    EXPECT_GT(std::stod(greedy[8]), std::stod(passive[8]));

    const std::string chart = Slurp(svg);
    EXPECT_EQ(XmlFault(chart), "");
    for (const char* needed : {"Level 4", "seconds", "points", "greedy player", "passive player", "reaches size 14",
                               "time mode, greedy", "won", "eaten"})
        EXPECT_NE(chart.find(needed), std::string::npos) << needed;
}

// A hunting stand-in player keeps to the Versus square and fights its rounds to an end; the
// table says how many ended and how long they took.
TEST_F(BalanceTest, HuntingVersusRoundsEndAndTheTableSaysWhen) {
    std::string out, err;
    const fs::path csv = dir_ / "vs.csv";
    ASSERT_EQ(Slime("--balance 3 --seed 4 --level 12 --mode versus --steer hunt --jobs 3 --csv '" + csv.string() + "'",
                    &out, &err),
              0)
        << err;
    for (const char* needed : {"ended", "ended md s"}) EXPECT_NE(out.find(needed), std::string::npos) << out;
    const std::size_t row = out.find("12  versus   hunt");
    ASSERT_NE(row, std::string::npos) << out;
    const std::string line = out.substr(row, out.find('\n', row) - row);
    EXPECT_NE(line.find(" 3/3 "), std::string::npos) << line;
    EXPECT_EQ(line.find("cut at the time limit"), std::string::npos) << line;

    const auto lines = Split(Slurp(csv), '\n');
    ASSERT_EQ(lines.size(), 2u);
    const auto header = Split(lines[0], ','), cells = Split(lines[1], ',');
    ASSERT_EQ(cells.size(), header.size());
    const auto ended = std::find(header.begin(), header.end(), "ended_seconds_median");
    ASSERT_NE(ended, header.end()) << lines[0];
    const double length = std::stod(cells[static_cast<std::size_t>(ended - header.begin())]);
    EXPECT_GT(length, 10.0);
    EXPECT_LT(length, 600.0);

    // The round whose last bot once walked round a building outside the square for good.
    ASSERT_EQ(Slime("--balance 1 --seed 26 --level 6 --mode versus --steer hunt --jobs 1", &out, &err), 0) << err;
    const std::size_t circled = out.find("6  versus   hunt");
    ASSERT_NE(circled, std::string::npos) << out;
    EXPECT_NE(out.find(" 1/1 ", circled), std::string::npos) << out;
}

// The figures a round is tuned by: how much of the screen the slime fills as it grows, how soon
// it reaches the middle size, how long it waits for food late on, how often it is eaten, and how
// many rivals the others eat.
TEST_F(BalanceTest, CsvCarriesTheGrowthFoodAndDangerFigures) {
    std::string out, err;
    const fs::path csv = dir_ / "t.csv";
    ASSERT_EQ(Slime("--balance 2 --level 4 --mode classic --steer passive,greedy --jobs 2 --csv '" + csv.string() + "'",
                    &out, &err),
              0)
        << err;
    for (const char* needed : {"share go/45/20", "2.5 md s", "gap 20s", "eaten", "bots eaten"})
        EXPECT_NE(out.find(needed), std::string::npos) << needed << "\n" << out;
    const auto lines = Split(Slurp(csv), '\n');
    ASSERT_EQ(lines.size(), 3u) << Slurp(csv);
    const auto header = Split(lines[0], ',');
    auto column = [&](const std::vector<std::string>& cells, const char* name) -> std::string {
        const auto at = std::find(header.begin(), header.end(), name);
        if (at == header.end()) {
            ADD_FAILURE() << "no column " << name << " in " << lines[0];
            return "";
        }
        const auto i = static_cast<std::size_t>(at - header.begin());
        return i < cells.size() ? cells[i] : "";
    };
    const auto passive = Split(lines[1] + ",", ','), greedy = Split(lines[2] + ",", ',');
    ASSERT_EQ(passive[2], "passive");
    ASSERT_EQ(greedy[2], "greedy");
    for (const auto* row : {&passive, &greedy}) {
        for (const char* share : {"share_go", "share_45s", "share_last20s"}) {
            const double v = std::stod(column(*row, share));
            EXPECT_GT(v, 0.0) << share;
            EXPECT_LT(v, 1.0) << share;
        }
        const double eaten = std::stod(column(*row, "eaten_pct"));
        EXPECT_TRUE(eaten == 0 || eaten == 50 || eaten == 100) << eaten;
        EXPECT_GE(std::stod(column(*row, "bots_eaten")), 0.0);
        // A gap is at most the stretch it is measured over.
        const double gap = std::stod(column(*row, "gap_last20s"));
        EXPECT_GT(gap, 0.0);
        EXPECT_LE(gap, 20.01);
    }
    // The passive player never grows to the middle size, so it has no time for it; the greedy
    // one does, and it fills more of the screen at the end than the one that stood still.
    EXPECT_EQ(column(passive, "band2_5_s"), "");
    EXPECT_GT(std::stod(column(greedy, "band2_5_s")), 0.0);
    EXPECT_GT(std::stod(column(greedy, "share_last20s")), std::stod(column(passive, "share_last20s")));
    EXPECT_LT(std::stod(column(greedy, "gap_last20s")), std::stod(column(passive, "gap_last20s")));
}

TEST_F(BalanceTest, FiguresDoNotDependOnHowManyRoundsPlayAtOnce) {
    std::string out, err;
    const fs::path one = dir_ / "one.csv", three = dir_ / "three.csv";
    const std::string run = "--balance 2 --level 1 --mode classic --steer passive,greedy --seed 7 ";
    std::string outOne;
    ASSERT_EQ(Slime(run + "--jobs 1 --csv '" + one.string() + "'", &outOne, &err), 0) << err;
    ASSERT_EQ(Slime(run + "--jobs 3 --csv '" + three.string() + "'", &out, &err), 0) << err;
    EXPECT_EQ(Slurp(one), Slurp(three));
    EXPECT_EQ(outOne, out);  // the printed table too
    EXPECT_NE(out.find("seeds 7 to 8"), std::string::npos) << out;
}

TEST_F(BalanceTest, BadArgumentsAreRefusedWithAMessage) {
    struct Case {
        const char* arguments;
        const char* message;
    };
    const Case cases[] = {
        {"--balance 0", "--balance: expected a number of rounds from 1"},
        {"--balance -2", "--balance: expected a number of rounds from 1"},
        {"--balance many", "--balance: expected a number of rounds from 1"},
        {"--balance 2 --mode sideways", "--mode: expected classic, time, versus or all, got \"sideways\""},
        {"--balance 2 --steer greedy,dance", "--steer: expected passive, greedy, hunt or all, got \"dance\""},
        {"--balance 2 --level 1,,4", "--level: expected level numbers"},
        {"--balance 2 --level 999", "--level 999: the content has levels 1 to"},
        {"--balance 2 --level 1 --mode versus", "the versus mode opens at level"},
        {"--balance 2 --jobs 0", "--jobs: expected 1 to 64"},
    };
    for (const auto& c : cases) {
        std::string out, err;
        EXPECT_EQ(Slime(c.arguments, &out, &err), 2) << c.arguments;
        EXPECT_NE(err.find(c.message), std::string::npos) << c.arguments << ": " << err;
    }
}

}  // namespace
