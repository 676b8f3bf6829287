// End-to-end tests: the real game executable runs driver scripts from tests/e2e/ headless,
// and every answer line is checked.
//
// A script line is one command. Under a command, "#expect {...}" names fields its answer must
// contain (objects match by subset, arrays element by element, numbers within 1e-4), and
// "#error TEXT" says the answer is an error whose message contains TEXT. Other "#" lines are
// comments. Answers to commands that carry an "id" can be looked up for checks across answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "content/ContentLoader.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// One command of a script with the checks written under it. With no checks at all, RunChecked
// requires the answer to say ok.
struct Step {
    // Counted from 1, for failure messages.
    int line = 0;
    std::string command;
    std::vector<json> expects;
    std::vector<std::string> errors;
};

// Reads a script into steps, in the order in which the game answers them. A check belongs to the
// last command above it; one that stands before the first command is reported as a failure and
// dropped.
std::vector<Step> ReadScript(const fs::path& path) {
    std::ifstream in(path);
    std::vector<Step> steps;
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        // Blank lines and comments count too, so the number matches the script file.
        ++line;
        const auto first = text.find_first_not_of(" \t\r");
        if (first == std::string::npos) continue;
        // Asking rfind to start at `first` and to match there tests the prefix without searching
        // the rest of the line. The space is part of the prefix: "#expected" is an ordinary
        // comment.
        if (text.rfind("#expect ", first) == first) {
            if (steps.empty()) {
                ADD_FAILURE() << path << ":" << line << ": #expect before any command";
            } else {
                // 8 is the length of "#expect ". Text after it that is not JSON throws, which
                // fails the test.
                steps.back().expects.push_back(json::parse(text.substr(first + 8)));
            }
        } else if (text.rfind("#error ", first) == first) {
            if (steps.empty()) {
                ADD_FAILURE() << path << ":" << line << ": #error before any command";
            } else {
                // 7 is the length of "#error ". The rest is taken as it stands, so trailing spaces
                // become part of the text to find.
                steps.back().errors.push_back(text.substr(first + 7));
            }
        } else if (text[first] != '#') {
            steps.push_back({line, text, {}, {}});
        }
    }
    return steps;
}

// Whether actual holds everything in expected; why names the first difference.
bool Contains(const json& actual, const json& expected, const std::string& at, std::string* why) {
    // Only the expected keys are looked at, so extra fields in the answer do no harm and {}
    // matches every object.
    if (expected.is_object()) {
        // The comma operator stores the message first and then returns false; the returns below
        // work the same way.
        if (!actual.is_object()) return *why = at + ": not an object", false;
        for (const auto& [key, value] : expected.items()) {
            if (!actual.contains(key)) return *why = at + "." + key + ": missing", false;
            if (!Contains(actual[key], value, at + "." + key, why)) return false;
        }
        return true;
    }
    if (expected.is_array()) {
        // Arrays must agree in length and order, but their elements go through Contains again:
        // [{"a":1}] matches [{"a":1,"b":2}].
        if (!actual.is_array() || actual.size() != expected.size())
            return *why = at + ": expected " + expected.dump() + ", got " + actual.dump(), false;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!Contains(actual[i], expected[i], at + "[" + std::to_string(i) + "]", why)) return false;
        return true;
    }
    // 1 and 1.00005 count as equal, being 5e-5 apart. Numbers further apart drop through to the
    // message at the end.
    if (expected.is_number() && actual.is_number()) {
        if (std::abs(actual.get<double>() - expected.get<double>()) <= 1e-4) return true;
    } else if (expected == actual) {
        return true;
    }
    return *why = at + ": expected " + expected.dump() + ", got " + actual.dump(), false;
}

// Wraps a string for the shell that popen starts. Nothing inside single quotes is special but the
// quote itself, so each one closes the string, adds an escaped quote and opens it again: a'b
// becomes 'a'\''b'.
std::string Quote(const std::string& s) {
    std::string out = "'";
    for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Gives each test its own folder and the means to run the game on a script and compare the
// answers.
class DriverE2E : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and test name keep parallel runs apart; a leftover folder of the same
        // name is removed before use.
        dir_ = fs::path(::testing::TempDir()) / ("slime-e2e-" + std::to_string(getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    fs::path Script(const std::string& name) const { return fs::path(SLIME_TEST_DIR) / "e2e" / name; }

    // Runs the game on a script with its own fresh store; returns the answers, one per line.
    std::vector<json> Run(const fs::path& script, const std::string& store = {}, bool viaStdin = false) {
        // The default store is one file per test folder, so a second Run in the same test without
        // a store opens what the first one left there.
        const std::string storePath = store.empty() ? (dir_ / "progress.db").string() : store;
        std::string command = Quote(SLIME_GAME_BINARY) + " --headless --store " + Quote(storePath) + " --script ";
        command += viaStdin ? "- < " + Quote(script.string()) : Quote(script.string());
        // Kept apart from standard output, where each line is taken as an answer, and shown if the
        // game fails.
        command += " 2>" + Quote((dir_ / "stderr.txt").string());
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) {
            ADD_FAILURE() << "cannot start " << command;
            return {};
        }
        std::string out;
        char buffer[4096];
        while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        // The output has been read to its end by now; waiting first could leave a game with much
        // to say stuck on a full pipe. The status has the same form as one from waitpid.
        const int status = pclose(pipe);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit status " << status << "; stderr:\n"
                                                                   << ReadFile(dir_ / "stderr.txt");
        std::vector<json> answers;
        std::istringstream lines(out);
        std::string line;
        while (std::getline(lines, line)) {
            json answer = json::parse(line, nullptr, false);
            EXPECT_FALSE(answer.is_discarded()) << "answer is not JSON: " << line;
            // A line that is not JSON is kept as a discarded value, so the answers after it stay
            // in step with their commands.
            answers.push_back(answer);
        }
        return answers;
    }

    // Runs a script file and checks every answer against its #expect and #error lines.
    // Returns the answers of commands with an "id".
    std::map<std::string, json> RunChecked(const std::string& name, bool viaStdin = false) {
        const auto steps = ReadScript(Script(name));
        const auto answers = Run(Script(name), {}, viaStdin);
        // A wrong count does not stop the test; the loop compares as many pairs as both sides
        // have, which helps to find where they part.
        EXPECT_EQ(answers.size(), steps.size()) << name << ": one answer per command";
        std::map<std::string, json> byId;
        for (std::size_t i = 0; i < steps.size() && i < answers.size(); ++i) {
            const Step& step = steps[i];
            const json& answer = answers[i];
            const std::string where = name + ":" + std::to_string(step.line) + " " + step.command;
            // A missing "ok" reads as false here and as true under #error below, so it fails
            // either check. A command that has only #expect lines is not checked for "ok" unless
            // they name it.
            if (step.errors.empty() && step.expects.empty()) {
                EXPECT_EQ(answer.value("ok", false), true) << where << "\n-> " << answer.dump();
            }
            for (const auto& expected : step.expects) {
                std::string why;
                EXPECT_TRUE(Contains(answer, expected, "answer", &why)) << where << "\n" << why;
            }
            for (const auto& fragment : step.errors) {
                EXPECT_EQ(answer.value("ok", true), false) << where << "\n-> " << answer.dump();
                const std::string error = answer.value("error", "");
                EXPECT_NE(error.find(fragment), std::string::npos)
                    << where << "\nerror \"" << error << "\" lacks \"" << fragment << "\"";
            }
            // Only ids that are strings are collected, and if an id is used twice the later answer
            // stays.
            if (answer.contains("id") && answer["id"].is_string()) byId[answer["id"].get<std::string>()] = answer;
        }
        return byId;
    }

    // A file that cannot be read gives an empty string.
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
};

// These read a position written as [x, y, z]; at() throws if the field is missing, so a wrong
// answer is not taken for 0.
double X(const json& object) { return object.at("position").at(0).get<double>(); }
double Y(const json& object) { return object.at("position").at(1).get<double>(); }
double Z(const json& object) { return object.at("position").at(2).get<double>(); }

TEST_F(DriverE2E, PlaysTheFirstLevelAndSteers) {
    auto answers = RunChecked("play_round.jsonl");
    // Indexing the map with an unknown id would quietly add a null entry, so the ids are checked
    // first here and in the tests below.
    ASSERT_TRUE(answers.count("start") && answers.count("moved") && answers.count("timer"));

    // Stick up and to the right: the slime went that way, on the ground.
    const json& start = answers["start"];
    const json& moved = answers["moved"];
    EXPECT_GT(X(moved) - X(start), 1.0);
    EXPECT_GT(Z(moved) - Z(start), 1.0);
    EXPECT_NEAR(Y(moved), Y(start), 1e-4);

    // About 3 s of a 90 s round have gone.
    const std::string timer = answers["timer"]["ui"].value("text", "");
    // "01:27" splits into 1, ':' and 27, which makes 87 seconds left.
    int minutes = -1, seconds = -1;
    char colon = 0;
    std::istringstream parts(timer);
    parts >> minutes >> colon >> seconds;
    ASSERT_TRUE(timer.size() == 5 && colon == ':' && minutes >= 0 && seconds >= 0) << timer;
    const int left = minutes * 60 + seconds;
    // 85 to 88 allows for 2 to 5 seconds played.
    EXPECT_GE(left, 85) << timer;
    EXPECT_LE(left, 88) << timer;

    // GO comes with a 15 ms vibration.
    bool buzzed = false;
    // One matching entry anywhere in the log is enough.
    for (const auto& entry : answers["vibrations"]["log"]) buzzed |= entry.value("milliseconds", 0) == 15;
    EXPECT_TRUE(buzzed) << answers["vibrations"].dump();
}

TEST_F(DriverE2E, LevelFourStartsAtTheFifthStartPointAndCountsDown) {
    auto answers = RunChecked("level_start.jsonl");
    ASSERT_TRUE(answers.count("waypoints") && answers.count("placed") && answers.count("built") &&
                answers.count("level") && answers.count("joystick"));

    const json& children = answers["waypoints"]["children"];
    ASSERT_GE(children.size(), 5u);
    // The list counts from 0, so index 4 is the fifth point.
    EXPECT_EQ(children[4], "PlayerWayPoints/PlayerWayPoint4");

    // The start point is read back through the same driver, by the child's path.
    auto pointScript = dir_ / "point.jsonl";
    // The temporary stream closes at the end of the statement, so the script is complete before
    // Run starts the game. The path comes from the first run's own answer.
    std::ofstream(pointScript) << R"({"op":"pref","set":"CurrentLevel","int":4})"
                                  "\n"
                               << R"({"op":"load","scene":2})"
                                  "\n"
                               << json{{"op", "object"}, {"path", children[4]}}.dump() << "\n";
    const auto point = Run(pointScript);
    ASSERT_EQ(point.size(), 3u);

    const json& placed = answers["placed"];
    // X and Z are compared with the start point, but the height with the slime as it was built,
    // since placing it must not lift or sink it.
    EXPECT_NEAR(X(placed), X(point[2]), 1e-4);
    EXPECT_NEAR(Z(placed), Z(point[2]), 1e-4);
    EXPECT_NEAR(Y(placed), Y(answers["built"]), 1e-4) << "the slime keeps its own height";

    // The expected flag is read from the game's own content, so the test still holds when the
    // level data changes.
    const auto content = game::LoadContent(game::DefaultAssetDir());
    ASSERT_TRUE(content.content) << content.error;
    ASSERT_GT(content.content->levels.Levels.size(), 4u);
    EXPECT_EQ(answers["level"]["fields"]["alwaysWin"], content.content->levels.Levels[4].AlwaysWin);

    // At GO the joystick is switched on.
    const json& player = answers["joystick"];
    bool found = false;
    // "components" and "enabled" are parallel lists: entry i of one belongs to entry i of the
    // other.
    for (std::size_t i = 0; i < player["components"].size(); ++i)
        if (player["components"][i] == "JoystickPlayerController") {
            found = true;
            EXPECT_EQ(player["enabled"][i], true);
        }
    EXPECT_TRUE(found);
}

TEST_F(DriverE2E, AWonLevelPaysWithCoinsFillsTheBarAndLeadsToTheNextLevel) {
    auto answers = RunChecked("level_loop.jsonl");
    ASSERT_TRUE(answers.count("coinsFlying") && answers.count("scenes") && answers.count("buzzes") &&
                answers.count("events"));
    EXPECT_EQ(answers["coinsFlying"]["children"].size(), 10u);

    // Home, the first city, home again after Next, then the second level's city.
    std::vector<int> scenes;
    // An entry without a build index becomes -1 and shows up in the comparison.
    for (const auto& entry : answers["scenes"]["log"]) scenes.push_back(entry.value("buildIndex", -1));
    EXPECT_EQ(scenes, (std::vector<int>{0, 1, 0, 2}));

    // After the level's 25 ms: one 15 ms request per landing coin (the guard drops some), then
    // the bar's start and its step.
    std::vector<int> requests;
    for (const auto& entry : answers["buzzes"]["log"]) requests.push_back(entry.value("milliseconds", 0));
    // A rival the player eats on the way buzzes 25 as well (and its death 20): the level's is
    // the 25 that the landing coins follow.
    auto won = requests.begin();
    while (won != requests.end() && !(*won == 25 && won + 1 != requests.end() && *(won + 1) == 15)) ++won;
    ASSERT_NE(won, requests.end());
    // With 25, 20, 25, 15, 15 the first 25 is passed over because a 20 follows, and the second is
    // taken as the level's. The assertion above makes won + 1 a valid position.
    const std::vector<int> afterWin(won + 1, requests.end());
    // The next check takes the first twelve entries, so there have to be that many: ten coins and
    // two for the bar.
    ASSERT_GE(afterWin.size(), 12u);
    EXPECT_EQ(std::vector<int>(afterWin.begin(), afterWin.begin() + 12),
              (std::vector<int>{15, 15, 15, 15, 15, 15, 15, 15, 15, 15, 18, 18}));

    int finished = 0, timerOver = 0;
    for (const auto& event : answers["events"]["events"]) {
        if (event.value("type", "") == "level_finished") {
            ++finished;
            EXPECT_EQ(event["fields"].value("level", ""), "1");
            EXPECT_TRUE(event["fields"].value("completed", false));
        }
        // The comparison adds 1 when true, so this counts the events of that name.
        timerOver += event.value("name", "") == "TimerOver1";
    }
    // Exactly one of each: a level reported twice would be as wrong as one not reported.
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(timerOver, 1);
}

TEST_F(DriverE2E, HalftimeVideoTakenAndExtraTimeLeftToRunOut) {
    auto answers = RunChecked("halftime_round.jsonl");
    ASSERT_TRUE(answers.count("before") && answers.count("after"));
    ASSERT_TRUE(answers.count("pointsBefore") && answers.count("pointsAfter"));
    // The grant: 2.5 more on each axis of the slime's scale and 50 points.
    for (int axis = 0; axis < 3; ++axis)
        EXPECT_NEAR(answers["after"]["scale"][axis].get<double>() - answers["before"]["scale"][axis].get<double>(), 2.5,
                    1e-3);
    // The difference is checked and not the total, so points scored before the offer do not
    // matter.
    EXPECT_EQ(answers["pointsAfter"]["fields"]["TotalPoints"].get<int>() -
                  answers["pointsBefore"]["fields"]["TotalPoints"].get<int>(),
              50);
    // While the offer was open the round clock stood still.
    EXPECT_EQ(answers["frozenClock"]["ui"].value("text", ""), "00:41");
}

// This test and the short ones after it leave the checking to the #expect and #error lines of
// their scripts and ignore the answers that RunChecked returns.
TEST_F(DriverE2E, BadCommandsAreAnsweredAndTheRunGoesOn) { RunChecked("bad_commands.jsonl"); }

TEST_F(DriverE2E, BrawlerFromTheHomeScreenToAWinAndHomeWithNext) { RunChecked("brawler_win.jsonl"); }

TEST_F(DriverE2E, BrawlerMonsterBeatenToDeathAndHomeWithRetry) { RunChecked("brawler_death.jsonl"); }

// The script goes in through standard input, so this run also covers reading commands from "-".
TEST_F(DriverE2E, HomeScreenTakesANameAndPlay) { RunChecked("home_screen.jsonl", /*viaStdin=*/true); }

TEST_F(DriverE2E, HomeScreenAdvertsGrantASecondAfterTheShow) { RunChecked("home_adverts.jsonl"); }

TEST_F(DriverE2E, SoundAndVibrationToggles) { RunChecked("settings.jsonl"); }

TEST_F(DriverE2E, DailyChestWaitsADayOnAPinnedClock) { RunChecked("daily_chest.jsonl"); }

TEST_F(DriverE2E, FortuneWheelSpinsToAPrizeAndAgainForAVideo) { RunChecked("fortune_wheel.jsonl"); }

TEST_F(DriverE2E, TimeModeChosenFromItsPopupPlaysToItsResult) { RunChecked("mode_time.jsonl"); }

TEST_F(DriverE2E, VersusModeChosenInThePanelIsFoughtToTheEnd) { RunChecked("mode_vs.jsonl"); }

TEST_F(DriverE2E, SkinBoughtInTheShopIsWornNextRound) { RunChecked("shop_skin.jsonl"); }

TEST_F(DriverE2E, FingerKeysAndStickEachSteerTheSlimeAndLettingGoStops) {
    auto a = RunChecked("arena_inputs.jsonl");
    for (const char* id : {"start", "dragged", "afterDrag", "keyed", "afterKey", "sticked"})
        ASSERT_TRUE(a.count(id)) << id;
    // Dragged up the screen: away from the camera, along +z.
    EXPECT_GT(Z(a["dragged"]) - Z(a["start"]), 2.0);
    EXPECT_NEAR(X(a["dragged"]), X(a["start"]), 0.5);
    // The right arrow: to the right, +x.
    EXPECT_GT(X(a["keyed"]) - X(a["afterDrag"]), 2.0);
    // Each input is measured from where the slime stood after the one before, so earlier movement
    // does not count. Half a unit sideways is allowed against at least two forward.
    EXPECT_NEAR(Z(a["keyed"]), Z(a["afterDrag"]), 0.5);
    // The stick to the left: -x.
    EXPECT_LT(X(a["sticked"]) - X(a["afterKey"]), -2.0);
    // Let go and the slime stands still.
    for (const auto& [before, after] : {std::pair{"dragged", "afterDrag"}, std::pair{"keyed", "afterKey"}}) {
        // The first answer of each pair ends a movement and the second comes after the release; a
        // slime that slid on would differ by more than 0.001.
        EXPECT_NEAR(X(a[after]), X(a[before]), 1e-3) << after;
        EXPECT_NEAR(Z(a[after]), Z(a[before]), 1e-3) << after;
    }
}

TEST_F(DriverE2E, StoreOpensAnExistingFileWithoutLosingIt) {
    // The path is given to Run explicitly, so this store is separate from the default one that the
    // second run starts with.
    const std::string saved = (dir_ / "saved.db").string();
    auto write = dir_ / "write.jsonl";
    std::ofstream(write) << R"({"op":"pref","set":"Reward","int":1234})"
                            "\n"
                         << R"({"op":"pref","set":"PlayerName","string":"Blob"})"
                            "\n";
    // The game has exited by the time Run returns, so the values read below must come from the
    // file and not from memory.
    ASSERT_EQ(Run(write, saved).size(), 2u);

    auto read = dir_ / "read.jsonl";
    // Starts on the default store, switches to the saved one, then to a new one, and reads the
    // same key in each. The seven answers are checked by position.
    std::ofstream(read) << json{{"op", "pref"}, {"get", "Reward"}}.dump() << "\n"
                        << json{{"op", "store"}, {"path", saved}}.dump() << "\n"
                        << json{{"op", "pref"}, {"get", "Reward"}, {"type", "int"}}.dump() << "\n"
                        << json{{"op", "pref"}, {"get", "PlayerName"}, {"type", "string"}}.dump() << "\n"
                        << json{{"op", "store"}, {"path", (dir_ / "new.db").string()}}.dump() << "\n"
                        << json{{"op", "pref"}, {"get", "Reward"}, {"type", "int"}, {"default", -1}}.dump() << "\n"
                        << json{{"op", "pref"}, {"delete", "Reward"}}.dump() << "\n";
    const auto answers = Run(read);
    ASSERT_EQ(answers.size(), 7u);
    // 0 and not 1234 shows that the two stores do not share values.
    EXPECT_EQ(answers[0]["value"], 0) << "the run's own store starts fresh";
    EXPECT_EQ(answers[1]["existing"], true);
    EXPECT_EQ(answers[2]["value"], 1234);
    EXPECT_EQ(answers[3]["value"], "Blob");
    EXPECT_EQ(answers[4]["existing"], false);
    // The default of -1 comes back only if the key is absent, which tells the new store from one
    // that still holds 1234.
    EXPECT_EQ(answers[5]["value"], -1);
    EXPECT_EQ(answers[6]["ok"], true);
    // The delete just before was made in the new store, and the saved file must still be there
    // after both switches.
    EXPECT_TRUE(fs::exists(saved)) << "opening a store never deletes it";
}

}  // namespace
