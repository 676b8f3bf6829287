// Records scripted rounds with the real game, plays them back headless and in a window, and
// checks that they end exactly as recorded; replays that cannot play the same round are refused.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct SlimeRun {
    int status = -1;
    std::string out, err;
};

std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("slime-replay-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    // Runs the game binary with these arguments (and an optional prefix such as xvfb-run).
    SlimeRun Slime(const std::string& arguments, const std::string& prefix = "") {
        const fs::path out = dir_ / "out.txt", err = dir_ / "err.txt";
        const std::string command = "XDG_DATA_HOME='" + dir_.string() + "' SDL_AUDIODRIVER=dummy " + prefix + " '" +
                                    SLIME_GAME_BINARY + "' " + arguments + " > '" + out.string() + "' 2> '" +
                                    err.string() + "'";
        SlimeRun run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.out = Slurp(out);
        run.err = Slurp(err);
        return run;
    }
    fs::path Record(const std::string& script) {
        const fs::path file = dir_ / (script + ".replay");
        const SlimeRun run = Slime("--script '" + std::string(SLIME_TEST_DIR) + "/app/replay/" + script +
                                   "' --record '" + file.string() + "'");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(fs::exists(file)) << run.err;
        return file;
    }
    // The end state the recording kept.
    static json RecordedEnd(const fs::path& file) {
        std::istringstream lines(Slurp(file));
        std::string line, last;
        while (std::getline(lines, line))
            if (!line.empty()) last = line;
        return json::parse(last).at("end");
    }
    static json Answer(const SlimeRun& run) {
        const json answer = json::parse(run.out, nullptr, false);
        EXPECT_FALSE(answer.is_discarded()) << run.out << run.err;
        return answer;
    }
    static bool HaveXvfb() { return std::system("command -v xvfb-run >/dev/null 2>&1") == 0; }

    fs::path dir_;
};

TEST_F(ReplayTest, HeadlessReplayOfAWholeRoundEndsExactlyAsRecorded) {
    const fs::path file = Record("round.jsonl");
    const json recorded = RecordedEnd(file);
    // The script plays to the result: the recording ends there, with the slimes and points.
    ASSERT_TRUE(recorded["player"].is_object());
    EXPECT_TRUE(recorded["player"]["gameOver"].get<bool>());
    EXPECT_GT(recorded["player"]["points"].get<int>(), 0);

    const SlimeRun run = Slime("--replay '" + file.string() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    const json answer = Answer(run);
    EXPECT_TRUE(answer["matches"].get<bool>()) << answer.dump();
    EXPECT_EQ(answer["end"], recorded);  // positions, sizes, points, ranks, the result: bit for bit
    EXPECT_GT(answer["frames"].get<int>(), 5000);
}

// A round left for another scene ends its recording there, keys and all.
TEST_F(ReplayTest, HeadlessReplayOfALeftRoundEndsWhereItWasLeft) {
    const fs::path file = Record("leave_round.jsonl");
    const json recorded = RecordedEnd(file);
    ASSERT_GT(recorded["slimes"].size(), 1u);  // the bots were still about
    const SlimeRun run = Slime("--replay '" + file.string() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Answer(run)["end"], recorded);
    EXPECT_NE(Slurp(file).find("\"keys\":[\"Space\"]"), std::string::npos) << "the held key was not recorded";
}

TEST_F(ReplayTest, WindowReplayEndsExactlyAsRecorded) {
    if (!HaveXvfb()) GTEST_SKIP() << "no virtual display";
    const fs::path file = Record("short_round.jsonl");
    const SlimeRun run = Slime("--replay '" + file.string() + "' --window --size 540x960",
                               "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x2000x24'");
    if (run.err.find("no window front-end") != std::string::npos) GTEST_SKIP() << "no window front-end";
    ASSERT_EQ(run.status, 0) << run.err;
    const json answer = Answer(run);
    EXPECT_TRUE(answer["matches"].get<bool>()) << answer.dump();
    EXPECT_EQ(answer["end"], RecordedEnd(file));
}

// A round played in the window keeps its replay in the data folder, with the window's own
// frame lengths; played back headless it ends the same.
TEST_F(ReplayTest, WindowRoundKeepsItsReplayInTheDataFolder) {
    if (!HaveXvfb()) GTEST_SKIP() << "no virtual display";
    const SlimeRun window =
        Slime("--window --store '" + (dir_ / "progress.db").string() + "' --scene 1 --frames 420 --joystick 0.4,0.9",
              "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x2000x24'");
    if (window.err.find("no window front-end") != std::string::npos) GTEST_SKIP() << "no window front-end";
    ASSERT_EQ(window.status, 0) << window.err;
    const fs::path file = dir_ / "slimecity" / "last-round.replay";
    ASSERT_TRUE(fs::exists(file)) << window.err;
    const SlimeRun run = Slime("--replay '" + file.string() + "'");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Answer(run)["end"], RecordedEnd(file));
}

// Edits a recorded replay line by line.
void Rewrite(const fs::path& from, const fs::path& to, const std::function<void(json&)>& edit) {
    std::istringstream lines(Slurp(from));
    std::ofstream out(to);
    std::string line;
    while (std::getline(lines, line)) {
        json j = json::parse(line);
        edit(j);
        out << j.dump() << "\n";
    }
}

// An advert card holds the round for frames of its own and goes on a click on its close
// button; headless, an advert closes at once. A round plays back with the adverts it was
// recorded with, headless or in a window, and a file from before the field plays as headless.
TEST_F(ReplayTest, RoundsWithAdvertsPlayBackAsTheyWereRecorded) {
    if (!HaveXvfb()) GTEST_SKIP() << "no virtual display";
    // A small window: drawing in software is most of the time these runs take.
    const std::string xvfb = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 640x480x24'";
    const fs::path windowed = dir_ / "window.replay";
    const SlimeRun played = Slime("--window --size 180x320 --script '" + std::string(SLIME_TEST_DIR) +
                                      "/app/replay/card_round.jsonl' --record '" + windowed.string() + "'",
                                  xvfb);
    if (played.err.find("no window front-end") != std::string::npos) GTEST_SKIP() << "no window front-end";
    ASSERT_EQ(played.status, 0) << played.err;
    std::map<std::string, json> answers;
    std::istringstream lines(played.out);
    for (std::string line; std::getline(lines, line);)
        if (const json a = json::parse(line, nullptr, false); a.is_object() && a.contains("id"))
            answers[a["id"].get<std::string>()] = a;
    // The card came up over the round and went with the click on its button.
    EXPECT_EQ(answers["card"]["ok"], true) << played.out;
    EXPECT_EQ(answers["close"]["clicked"], true) << played.out;
    EXPECT_EQ(answers["gone"]["ok"], false) << played.out;

    const fs::path headless = Record("card_round.jsonl");
    const fs::path old = dir_ / "old.replay";
    Rewrite(headless, old, [](json& j) { j.erase("pausingAdverts"); });
    auto header = [&](const fs::path& file) { return json::parse(Slurp(file).substr(0, Slurp(file).find('\n'))); };
    EXPECT_EQ(header(windowed)["pausingAdverts"], true);
    EXPECT_EQ(header(headless)["pausingAdverts"], false);

    const std::pair<fs::path, bool> plays[] = {
        {windowed, false}, {windowed, true}, {headless, false}, {headless, true}, {old, false}};
    for (const auto& [file, window] : plays) {
        SCOPED_TRACE(file.filename().string() + (window ? " in the window" : " headless"));
        const SlimeRun run = window ? Slime("--replay '" + file.string() + "' --window --size 180x320", xvfb)
                                    : Slime("--replay '" + file.string() + "'");
        ASSERT_EQ(run.status, 0) << run.err;
        const json answer = Answer(run);
        EXPECT_TRUE(answer["matches"].get<bool>()) << answer.dump();
        EXPECT_EQ(answer["end"], RecordedEnd(file));
    }
    // A window's replay is still one this game wrote: the next round may replace it.
    const SlimeRun again = Slime("--script '" + std::string(SLIME_TEST_DIR) +
                                 "/app/replay/short_round.jsonl' --record '" + windowed.string() + "'");
    EXPECT_EQ(again.status, 0) << again.err;
}

TEST_F(ReplayTest, ReplaysThatCannotPlayTheSameRoundAreRefused) {
    const fs::path file = Record("short_round.jsonl");

    // Changed content: one tunable differs.
    const fs::path assets = dir_ / "assets";
    fs::copy(SLIME_ASSET_DIR, assets, fs::copy_options::recursive);
    json tunables = json::parse(Slurp(assets / "tunables.json"));
    tunables["GameMode"]["TotalSwallowables"] = tunables["GameMode"]["TotalSwallowables"].get<int>() + 1;
    std::ofstream(assets / "tunables.json") << tunables.dump(2);

    const fs::path otherVersion = dir_ / "version.replay";
    Rewrite(file, otherVersion, [](json& j) {
        if (j.contains("replay")) j["version"] = "0-old";
    });
    const fs::path cutShort = dir_ / "cut.replay";
    {
        const std::string all = Slurp(file);
        std::ofstream(cutShort) << all.substr(0, all.rfind('\n', all.size() / 2) + 1);  // whole lines
    }
    const fs::path garbage = dir_ / "garbage.replay";
    std::ofstream(garbage) << "PK\x03\x04 not a replay\n";
    const fs::path badCards = dir_ / "badcards.replay";
    Rewrite(file, badCards, [](json& j) {
        if (j.contains("replay")) j["pausingAdverts"] = "yes";
    });
    const fs::path badInput = dir_ / "badinput.replay";
    Rewrite(file, badInput, [](json& j) {
        if (j.value("f", -1) == 0) j["stick"] = json::array({"left", 1});
    });

    // Files that would crash the game or take all its memory: an end state of 100,000 nested
    // lists, a folder, a pipe, and held keys that a jump far ahead would copy into every frame.
    const std::string header = Slurp(file).substr(0, Slurp(file).find('\n') + 1);
    const fs::path deep = dir_ / "deep.replay";
    std::ofstream(deep) << header << "{\"f\":0}\n{\"frames\":1,\"end\":" << std::string(100000, '[')
                        << std::string(100000, ']') << "}\n";
    const fs::path folder = dir_ / "folder.replay";
    fs::create_directory(folder);
    const fs::path pipe = dir_ / "pipe.replay";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    auto heldKeys = [&](const char* name, int count) {
        json keys = json::array();
        for (int k = 0; k < count; ++k) keys.push_back("Key" + std::to_string(k));
        const fs::path held = dir_ / name;
        std::ofstream(held) << header << json{{"f", 0}, {"keys", keys}}.dump() << "\n{\"f\":431999}\n"
                            << "{\"frames\":432000,\"end\":{}}\n";
        return held.string();
    };

    struct Case {
        std::string arguments, message;
    };
    const std::vector<Case> cases = {
        {"--replay '" + deep.string() + "'", "line 3 nests lists and objects more than 32 deep"},
        {"--replay '" + folder.string() + "'", "is a folder, not a replay"},
        {"--replay '" + pipe.string() + "'", "is not a plain file"},
        {"--replay '" + heldKeys("thousand.replay", 1000) + "'", "line 2: \"keys\" names more than 16 keys at once"},
        {"--replay '" + heldKeys("sixteen.replay", 16) + "'", "line 3: holds keys down for longer than any round"},
        {"--replay '" + file.string() + "' --assets '" + assets.string() + "'", "made with other content"},
        {"--replay '" + otherVersion.string() + "'", "made by game version 0-old"},
        {"--replay '" + cutShort.string() + "'", "cut short"},
        {"--replay '" + garbage.string() + "'", "line 1 is not a JSON object"},
        {"--replay '" + badInput.string() + "'", "\"stick\" must be two numbers"},
        {"--replay '" + badCards.string() + "'", "\"pausingAdverts\" must be true or false"},
        {"--replay '" + (dir_ / "missing.replay").string() + "'", "cannot be read"},
    };
    for (const Case& c : cases) {
        const SlimeRun run = Slime(c.arguments, "timeout 120");  // a hang fails instead of waiting
        EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << "\n" << run.err;
        EXPECT_EQ(run.out, "") << c.arguments;
    }
}

// The headless demo keeps its round when asked, as the window and a script do; recording over
// the demo's own earlier replay is fine.
TEST_F(ReplayTest, HeadlessDemoRecordsItsRound) {
    const fs::path file = dir_ / "demo.replay";
    for (int run = 0; run < 2; ++run) {
        const SlimeRun demo = Slime("--headless --record '" + file.string() + "'");
        ASSERT_EQ(demo.status, 0) << demo.err;
        EXPECT_NE(demo.out.find("the round's replay is in"), std::string::npos) << demo.out;
    }
    const SlimeRun replay = Slime("--replay '" + file.string() + "'");
    ASSERT_EQ(replay.status, 0) << replay.err;
    const json answer = Answer(replay);
    EXPECT_TRUE(answer["matches"].get<bool>()) << answer.dump();
    EXPECT_TRUE(RecordedEnd(file)["player"]["gameOver"].get<bool>());
}

// A file the game writes on request (--record, --csv, --svg) replaces only a new name or an
// earlier file of its kind: saved progress named by mistake, somebody's notes, a folder, a
// pipe or a device are refused at once and left as they were.
TEST_F(ReplayTest, FilesWrittenOnRequestReplaceNothingButTheirOwnKind) {
    const fs::path store = dir_ / "progress.db";
    ASSERT_EQ(Slime("--script /dev/null --store '" + store.string() + "'").status, 0);
    const std::string storeBytes = Slurp(store);
    std::ofstream(dir_ / "notes.txt") << "shopping list\n";
    fs::create_directory(dir_ / "folder");
    ASSERT_EQ(::mkfifo((dir_ / "pipe").c_str(), 0600), 0);
    fs::create_symlink(store, dir_ / "link.db");
    const std::string q = "'" + dir_.string() + "/";
    struct Case {
        std::string arguments, message;
    };
    const std::vector<Case> cases = {
        {"--headless --record " + q + "progress.db'", "progress.db is not a replay this program wrote"},
        {"--script /dev/null --record " + q + "link.db'", "link.db is not a replay this program wrote"},
        {"--headless --record " + q + "notes.txt'", "notes.txt is not a replay this program wrote"},
        {"--headless --record " + q + "folder'", "is a folder"},
        {"--headless --record " + q + "pipe'", "is not a plain file"},
        {"--headless --record /dev/null", "/dev/null is not a plain file"},
        {"--balance 1 --level 1 --csv " + q + "progress.db'", "progress.db is not a balance CSV this program wrote"},
        {"--balance 1 --level 1 --svg " + q + "notes.txt'", "notes.txt is not a balance chart this program wrote"},
        {"--balance 1 --level 1 --svg /dev/null", "/dev/null is not a plain file"},
        {"--balance 1 --record " + q + "new.replay'",
         "--record keeps a round played here; it does not go with --balance"},
        {"--replay " + q + "new.replay' --record " + q + "other.replay'", "it does not go with --replay"},
    };
    for (const Case& c : cases) {
        const SlimeRun run = Slime(c.arguments, "timeout 120");
        EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << "\n" << run.err;
    }
    EXPECT_EQ(Slurp(store), storeBytes);
    EXPECT_EQ(Slurp(dir_ / "notes.txt"), "shopping list\n");
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.db"));
    EXPECT_FALSE(fs::exists(dir_ / "new.replay"));

    // The balance run's own files are its to replace.
    const std::string outputs = " --csv " + q + "b.csv' --svg " + q + "b.svg'";
    for (int run = 0; run < 2; ++run) {
        const SlimeRun balance = Slime("--balance 1 --level 1 --mode classic --steer passive" + outputs);
        ASSERT_EQ(balance.status, 0) << balance.err;
    }
    EXPECT_EQ(Slurp(dir_ / "b.csv").rfind("level,mode,player", 0), 0u);
}

// A replay whose input was changed after recording plays on, and says where it left the
// recorded round instead of claiming it ended the same.
TEST_F(ReplayTest, DriftIsReportedWithTheFrameWhereItShowed) {
    const fs::path file = Record("short_round.jsonl");
    const fs::path changed = dir_ / "changed.replay";
    Rewrite(file, changed, [](json& j) {
        if (j.contains("stick") && j.value("f", 0) > 300) j["stick"] = json::array({-1.0, 0.0});
    });
    const SlimeRun run = Slime("--replay '" + changed.string() + "'");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_FALSE(Answer(run)["matches"].get<bool>());
    EXPECT_NE(run.err.find("drifted from its recording at frame"), std::string::npos) << run.err;
}


// "Watch replay" on the result panel plays the round just won in the running game, then
// returns home with the player's progress as the round left it.
class WatchReplayTest : public ReplayTest {
protected:
    static constexpr const char* kButton = "ResultCanvas/LevelCompletePanal/WatchReplay/WatchReplayButton";

    // Plays the round of watch_round.jsonl through the driver on its standard input, calls
    // `between` once the panel offers the replay, then sends `rest`; the answers by id.
    std::map<std::string, json> Run(const std::string& arguments, const std::function<void()>& between,
                                    const std::string& rest) {
        const fs::path out = dir_ / "watch-out.txt", err = dir_ / "watch-err.txt";
        fs::remove(out);  // an earlier run's answers must not pass for this one's
        const std::string command = "XDG_DATA_HOME='" + dir_.string() + "' '" + SLIME_GAME_BINARY + "' --script - " +
                                    arguments + " > '" + out.string() + "' 2> '" + err.string() + "'";
        FILE* driver = ::popen(command.c_str(), "w");
        EXPECT_TRUE(driver);
        std::map<std::string, json> answers;
        if (!driver) return answers;
        auto send = [&](const std::string& lines) {
            std::fputs(lines.c_str(), driver);
            std::fflush(driver);
        };
        send(Slurp(fs::path(SLIME_TEST_DIR) / "app" / "replay" / "watch_round.jsonl"));
        // Waits (without a clock: the round takes as long as the machine needs) for the panel.
        for (int tries = 0; tries < 6000 && Slurp(out).find("\"id\":\"offered\"") == std::string::npos; ++tries)
            ::usleep(50 * 1000);
        between();
        send(rest + "\n{\"op\":\"quit\"}\n");
        ::pclose(driver);
        std::istringstream lines(Slurp(out));
        for (std::string line; std::getline(lines, line);) {
            const json answer = json::parse(line, nullptr, false);
            if (answer.is_object() && answer.contains("id")) answers[answer["id"].get<std::string>()] = answer;
        }
        EXPECT_TRUE(answers.count("offered")) << Slurp(out) << Slurp(err);
        return answers;
    }
};

TEST_F(WatchReplayTest, ThePressPlaysTheRoundAgainAndReturnsHomeWithProgressKept) {
    const fs::path file = dir_ / "round.replay";
    const std::string rest = std::string("{\"op\":\"click\",\"path\":\"") + kButton + "\",\"id\":\"press\"}\n" +
                             R"({"op":"step","frames":2}
{"op":"get","path":"Player","component":"slimeCharacter","fields":["IsGameOver","TotalPoints"],"id":"playing"}
{"op":"log","kind":"replay.watch","id":"started"}
{"op":"step","frames":6400}
{"op":"log","kind":"replay.watched","id":"watched"}
{"op":"object","path":"HomeCanvas","id":"home"}
{"op":"pref","get":"CurrentLevel","type":"int","id":"level"}
{"op":"pref","get":"Reward","type":"int","id":"cash"})";
    auto answers = Run(
        "--record '" + file.string() + "'", [] {}, rest);
    ASSERT_TRUE(answers.count("watched"));
    EXPECT_EQ(answers["offered"]["activeInHierarchy"], true);
    EXPECT_EQ(answers["press"]["clicked"], true);
    // The round starts over from its countdown...
    EXPECT_EQ(answers["playing"]["fields"]["IsGameOver"], false);
    EXPECT_EQ(answers["playing"]["fields"]["TotalPoints"], 0);
    ASSERT_EQ(answers["started"]["log"].size(), 1u) << answers["started"];
    EXPECT_GT(answers["started"]["log"][0]["frames"].get<int>(), 5000);
    // ...plays exactly as it was played, and the game goes home with the level won and the
    // cash claimed, none of it touched by the replay's own round.
    ASSERT_EQ(answers["watched"]["log"].size(), 1u) << answers["watched"];
    EXPECT_EQ(answers["watched"]["log"][0]["matches"], true);
    EXPECT_EQ(answers["home"]["ok"], true) << answers["home"];
    EXPECT_EQ(answers["level"]["value"], 1);
    EXPECT_EQ(answers["roundEnd"]["fields"]["IsGameOver"], true);
    EXPECT_EQ(answers["cash"]["value"], 200);
}

TEST_F(WatchReplayTest, AMissingOrDamagedReplayIsReportedAndNothingElseChanges) {
    const fs::path file = dir_ / "round.replay";
    struct Case {
        const char* name;
        bool record;
        std::function<void()> damage;
        const char* reason;
    };
    const Case cases[] = {
        {"no replays kept", false, [] {}, "this run keeps no replays"},
        {"file gone", true, [&] { fs::remove(file); }, "no replay is kept at"},
        {"not a replay", true, [&] { std::ofstream(file, std::ios::trunc) << "not json at all\n"; }, ""},
        {"cut short", true,
         [&] {
             const std::string whole = Slurp(file);
             std::ofstream(file, std::ios::trunc | std::ios::binary) << whole.substr(0, whole.size() / 2);
         },
         ""},
    };
    const std::string rest = std::string("{\"op\":\"click\",\"path\":\"") + kButton + "\",\"id\":\"press\"}\n" +
                             R"({"op":"step","frames":2}
{"op":"log","kind":"replay.unavailable","id":"why"}
{"op":"log","kind":"replay.watch","id":"started"}
{"op":"object","path":")" + kButton +
                             R"(/Text","id":"caption"}
{"op":"click","path":")" + kButton +
                             R"(","id":"again"}
{"op":"object","path":"ResultCanvas/LevelCompletePanal/NextButton","id":"next"}
{"op":"get","path":"Player","component":"slimeCharacter","fields":["IsGameOver"],"id":"player"})";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The case before may have left a file that is no replay, which --record would refuse.
        fs::remove(file);
        auto answers = Run(c.record ? "--record '" + file.string() + "'" : "", c.damage, rest);
        ASSERT_TRUE(answers.count("player"));
        ASSERT_EQ(answers["why"]["log"].size(), 1u)
            << answers["why"] << answers["press"] << answers["started"] << answers["caption"];
        const std::string reason = answers["why"]["log"][0]["reason"].get<std::string>();
        EXPECT_FALSE(reason.empty());
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_TRUE(answers["started"]["log"].empty());
        // The button says so and takes no second press; the panel and its round stay as they were.
        EXPECT_EQ(answers["caption"]["ui"]["text"], "No replay");
        EXPECT_EQ(answers["again"]["clicked"], false);
        EXPECT_EQ(answers["next"]["activeInHierarchy"], true);
        EXPECT_EQ(answers["player"]["fields"]["IsGameOver"], true);
    }
}

}  // namespace
