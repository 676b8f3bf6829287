// The driver against hostile input, run through the built game: seeded random command lines
// (well-formed, mistyped, cut short, corrupted, absurdly nested) must each get one JSON answer,
// in order, carrying the line's id, with no crash and no hang.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Whether `value` nests no deeper than `limit` levels, walked without recursion.
bool NestsAtMost(const json& value, int limit) {
    // The outermost value has depth 0, and only arrays and objects count. With a limit of 8, eight
    // nested arrays pass because the innermost sits at depth 7; a ninth sits at depth 8 and fails.
    // A plain number or string passes at whatever depth it lies.
    std::vector<std::pair<const json*, int>> pending{{&value, 0}};
    while (!pending.empty()) {
        // The pair is copied out, since pop_back destroys the element it came from.
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        if (depth >= limit) return false;
        for (const auto& child : *node) pending.emplace_back(&child, depth + 1);
    }
    return true;
}

// The driver's own rule for lines that get no answer.
bool Unanswered(const std::string& line) {
    // A line holding just a carriage return counts as blank. CheckAnswers skips these lines
    // without using up an answer, so this rule has to agree with the game's, or the answers after
    // such a line would be matched to the wrong commands.
    if (line.find_first_not_of(" \t\r") == std::string::npos) return true;
    const auto first = line.find_first_not_of(" \t");
    return first != std::string::npos && line[first] == '#';
}

// What RunGame brings back from one run of the game.
struct GameRun {
    bool finished = false;  // false: killed after the deadline
    // The raw status from waitpid, to be read through WIFEXITED and WEXITSTATUS.
    int status = 0;
    std::vector<std::string> answers;
    std::string stderrTail;
};

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string,
// so a game that wrote nothing shows up as missing answers.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the game on `script` in folder `dir`, killing it after `deadline`.
GameRun RunGame(const fs::path& dir, const fs::path& script, std::chrono::seconds deadline) {
    // Output goes to files and not to pipes: the parent only polls for the exit, and a child
    // writing to a pipe that nobody empties would block once it was full.
    const fs::path out = dir / "answers.txt", err = dir / "stderr.txt";
    const pid_t child = ::fork();
    if (child == 0) {
        // Relative paths in the script, such as "fuzz.db", then land in the test's own folder.
        // _exit ends the child without running the test program's exit handlers or flushing the
        // output buffers copied by fork.
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(o, 1);
        ::dup2(e, 2);
        ::execl(SLIME_GAME_BINARY, SLIME_GAME_BINARY, "--headless", "--script", script.c_str(), nullptr);
        ::_exit(127);
    }
    GameRun run;
    // The steady clock is not moved by changes to the system time, so the deadline holds.
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        // With WNOHANG the call returns 0 while the game is still running, and the loop looks
        // again after 20 ms.
        const pid_t done = ::waitpid(child, &run.status, WNOHANG);
        if (done == child) {
            run.finished = true;
            break;
        }
        // The second wait blocks until the killed child is reaped, so no zombie is left and its
        // output files have stopped growing. `finished` stays false, which CheckAnswers reports as
        // a hang.
        if (std::chrono::steady_clock::now() > until) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &run.status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Read after the child has ended, so the file is complete. A last line cut off before its
    // newline still counts as an answer.
    std::istringstream lines(ReadFile(out));
    for (std::string line; std::getline(lines, line);) run.answers.push_back(line);
    const std::string errors = ReadFile(err);
    // The end is kept because the messages nearest to a crash stand there.
    run.stderrTail = errors.size() > 4000 ? errors.substr(errors.size() - 4000) : errors;
    return run;
}

// What RunPiped brings back. The defaults describe a failed run, which is what a pipe that cannot
// be opened returns.
struct PipedRun {
    std::string answers;
    long peakKilobytes = 0;  // the game's peak resident memory
    bool exitedCleanly = false;
};

// Runs the game on a script fed through its standard input, `lineBytes` of 'x' inside one
// command's id and then a short command, written in chunks as a pipe takes them.
PipedRun RunPiped(const fs::path& dir, std::size_t lineBytes) {
    int input[2];
    if (::pipe(input) != 0) return {};
    const fs::path out = dir / "piped.txt";
    const pid_t child = ::fork();
    // The child closes its copy of the write end first; while it held one open, its own standard
    // input would not reach end of file and the game would wait for more.
    if (child == 0) {
        ::close(input[1]);
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open("/dev/null", O_WRONLY);
        ::dup2(input[0], 0);
        ::dup2(o, 1);
        ::dup2(e, 2);
        ::execl(SLIME_GAME_BINARY, SLIME_GAME_BINARY, "--headless", "--script", "-", nullptr);
        ::_exit(127);
    }
    ::close(input[0]);
    // A game that died early must fail the test, not end the test program.
    const auto previous = ::signal(SIGPIPE, SIG_IGN);
    // A pipe may take fewer bytes than offered, so the loop goes on from where the last write
    // stopped. The parent has closed its read end and ignores SIGPIPE, so writing to a game that
    // is gone returns -1, and send gives false. The signal is ignored only after the fork, because
    // an ignored signal stays ignored across exec and would carry over to the game.
    auto send = [&](const std::string& text) {
        for (std::size_t done = 0; done < text.size();) {
            const ssize_t n = ::write(input[1], text.data() + done, text.size() - done);
            if (n <= 0) return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    };
    // Leaves the id string open; the 'x' chunks below fill it, and the last send closes it.
    bool sent = send("{\"op\":\"seed\",\"value\":1,\"id\":\"");
    // One chunk of 1 MiB is used again and again, so the test does not hold the long line either.
    // For 16 bytes the loop sends once, for 256 MiB it sends 256 times.
    const std::string chunk(1u << 20, 'x');
    for (std::size_t left = lineBytes; sent && left > 0; left -= std::min(left, chunk.size()))
        sent = send(chunk.substr(0, std::min(left, chunk.size())));
    // Ends the long line and adds a short command, whose answer shows that the reader found the
    // next line. Closing the pipe afterwards tells the game that the script is over.
    sent = sent && send("\"}\n{\"op\":\"seed\",\"value\":2,\"id\":\"after\"}\n");
    ::close(input[1]);
    ::signal(SIGPIPE, previous);
    int status = 0;
    // wait4 reports the usage of this one child. The total kept for all children holds the largest
    // peak so far, which would mix one run with another.
    struct rusage usage {};
    ::wait4(child, &status, 0, &usage);
    PipedRun run;
    run.answers = ReadFile(out);
    // Linux gives ru_maxrss in kilobytes.
    run.peakKilobytes = usage.ru_maxrss;
    // A game that stopped reading before the whole script was sent does not count as a clean run,
    // even with exit status 0.
    run.exitedCleanly = sent && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    return run;
}

// Checks every answer against the lines of the script.
void CheckAnswers(const std::vector<std::string>& lines, const GameRun& run) {
    // A fatal assertion leaves this function only, so a caller that goes on to index the answers
    // has to check their number itself.
    ASSERT_TRUE(run.finished) << "the game hung; stderr:\n" << run.stderrTail;
    ASSERT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0)
        << "the game crashed or failed (status " << run.status << "); stderr:\n"
        << run.stderrTail;
    std::size_t next = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (Unanswered(line)) continue;
        ASSERT_LT(next, run.answers.size()) << "no answer for line " << i + 1 << ": " << line.substr(0, 200);
        // With exceptions off, text that is not JSON gives a discarded value, which is not an
        // object and so fails the next check.
        const json answer = json::parse(run.answers[next], nullptr, false);
        ASSERT_TRUE(answer.is_object() && answer.contains("ok") && answer["ok"].is_boolean())
            << "line " << i + 1 << " got a non-JSON answer: " << run.answers[next].substr(0, 200);
        // A line longer than 1 MiB stands as null here, so its answer is expected to carry no id.
        const json command = line.size() <= (1u << 20) ? json::parse(line, nullptr, false) : json();
        // The id must come back if the line parses to an object and the id nests at most 8 deep.
        // In the other cases, a broken line included, an id in the answer is a failure.
        const bool echoable = command.is_object() && command.contains("id") && NestsAtMost(command["id"], 8);
        if (echoable) {
            ASSERT_TRUE(answer.contains("id") && answer["id"] == command["id"])
                << "line " << i + 1 << ": answer " << run.answers[next].substr(0, 200) << " lost the id of "
                << line.substr(0, 200);
        } else {
            ASSERT_FALSE(answer.contains("id"))
                << "line " << i + 1 << ": an id appeared from nowhere: " << run.answers[next].substr(0, 200);
        }
        ++next;
    }
    // Catches answers left over at the end, which the loop does not look at.
    EXPECT_EQ(next, run.answers.size()) << "more answers than commands";
}

// Builds the random command lines. The text depends only on the seed and on the order of the
// draws, so a failing run can be repeated; adding or removing a Pick changes the lines that follow
// it.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : random_(seed) {}

    std::string Line(int index) {
        json command = Command();
        // Out of ten: 0 to 5 give a number as id, 6 a string, 7 an object holding nested arrays, 8
        // an id too deep to be given back, and 9 none.
        const int idKind = Pick(10);
        if (idKind < 6)
            command["id"] = index;
        else if (idKind == 6)
            command["id"] = "line-" + std::to_string(index);
        else if (idKind == 7)
            command["id"] = json{{"n", index}, {"tags", json::array({1, json::array({2})})}};
        // Text() can supply bytes that are not UTF-8, on which a plain dump would throw; `replace`
        // writes a substitute character instead. The dump also escapes newlines, which keeps a
        // command on one line.
        std::string text = command.dump(-1, ' ', false, json::error_handler_t::replace);
        // 9 to 3008 levels, so even the shallowest is one past the 8 that CheckAnswers lets
        // through.
        if (idKind == 8) text = DeepId(text, 9 + Pick(3000));
        if (Pick(10) < 3) text = Mutate(text);
        return text;
    }

private:
    // Gives 0 to n - 1; n must be above zero. The engine's numbers are fixed by the C++ standard
    // while those of the library's distributions are not, so a plain remainder keeps the draws the
    // same everywhere.
    int Pick(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }
    template <class T>
    const T& OneOf(const std::vector<T>& items) {
        return items[static_cast<std::size_t>(Pick(static_cast<int>(items.size())))];
    }

    json Number() {
        // The edges of a 32-bit int and values past them, 2^53 + 1, which a double cannot hold
        // exactly, the largest unsigned 64-bit number, and values of the wrong type.
        static const std::vector<json> odd = {0,
                                              -1,
                                              1,
                                              INT_MAX,
                                              INT_MIN,
                                              2147483648LL,
                                              -7,
                                              1e300,
                                              -1e300,
                                              0.5,
                                              9007199254740993ULL,
                                              18446744073709551615ULL,
                                              "3",
                                              nullptr,
                                              true};
        // Two times in three an integer from -1000 to 999, otherwise one of the odd values.
        return Pick(3) ? json(Pick(2000) - 1000) : OneOf(odd);
    }
    json Text() {
        // The newline matters most here: answers are counted by line, so one that repeated it raw
        // would shift the answers after it.
        static const std::vector<std::string> texts = {
            "",         "Blob",       "\x1b[2J\x1b[31m",  "a\nb", std::string(300, 'w'),
            "\xff\xfe", "Zo\xc3\xab", "../../etc/passwd", "%s%n"};
        return OneOf(texts);
    }
    json Path() {
        // Paths shaped like scene paths are mixed with ones that are empty, have an unclosed
        // bracket, an empty segment or an index.
        static const std::vector<std::string> paths = {"Player",
                                                       "HomeCanvas/UpgradePanel/PlayButton",
                                                       "HomeCanvas/UpgradePanel/SpeedButton",
                                                       "HomeCanvas/UpgradePanel/CashButton",
                                                       "HomeCanvas/UpgradePanel/NameField",
                                                       "HomeCanvas/UpgradePanel/DailyRewardButton",
                                                       "HomeCanvas/FortuneWheelPanel/Card/SpinButton",
                                                       "ResultCanvas/LevelCompletePanal/NextButton",
                                                       "ResultCanvas/LevelCompletePanal/RetryButton",
                                                       "OfferCanvas/increaseTimePanel/YesButton",
                                                       "HUD/TimerPanel/TimerText",
                                                       "Nope/Nothing[99]",
                                                       "",
                                                       "[",
                                                       "a//b"};
        return OneOf(paths);
    }

    json Command() {
        static const std::vector<std::string> keys = {"CurrentLevel",
                                                      "LoopNumber",
                                                      "Reward",
                                                      "PlayerName",
                                                      "SpeedLevel",
                                                      "Star",
                                                      "Sound",
                                                      "LastChestOpen",
                                                      "BestPercent",
                                                      "",
                                                      "x'; DROP TABLE prefs;--"};
        // Cases that share a body are drawn more often: step has 3 chances in 22, pref and click 2
        // each. The default takes 21, so a new case needs a higher bound here as well.
        switch (Pick(22)) {
            case 0: return {{"op", "seed"}, {"value", Number()}};
            case 1: {
                // "notes.txt" is the plain text file that the seeded test puts in the folder and
                // later compares with what it wrote.
                static const std::vector<std::string> stores = {
                    ":memory:", "fuzz.db", "notes.txt", "file::memory:", "file:u.db?mode=memory", "a/b/c.db", ".", ""};
                return {{"op", "store"}, {"path", OneOf(stores)}};
            }
            case 2:
            case 3: {
                json c = {{"op", "pref"}};
                // 0 sets, 1 gets and 2 deletes. A set carries one value under the name of its
                // type; a get names a type half of the time.
                const int mode = Pick(3);
                c[mode == 0 ? "set" : mode == 1 ? "get" : "delete"] = OneOf(keys);
                if (mode == 0) {
                    const int type = Pick(3);
                    if (type == 0)
                        c["int"] = Number();
                    else if (type == 1)
                        c["float"] = Number();
                    else
                        c["string"] = Text();
                } else if (mode == 1 && Pick(2)) {
                    c["type"] = OneOf(std::vector<std::string>{"int", "float", "string", "blob"});
                }
                return c;
            }
            // Scenes 1 and 2 stand in the list twice, so they are loaded more often than the rest.
            case 4: return {{"op", "load"}, {"scene", OneOf(std::vector<json>{0, 1, 2, 3, 1, 2, -1, 4, INT_MAX, "1"})}};
            case 5: return {{"op", "start"}};
            case 6:
            case 7:
            case 8:
                // Most steps are short, up to 0.29 s or 19 frames, so that thousands of lines
                // finish within the deadline; now and then the amount comes from Number().
                if (Pick(4) == 0) return {{"op", "step"}, {"seconds", Pick(5) ? json(Pick(30) / 100.0) : Number()}};
                return {{"op", "step"}, {"frames", Pick(6) ? json(Pick(20)) : Number()}};
            case 9:
                return {{"op", "joystick"}, {"x", Number()}, {"y", Pick(2) ? json(Pick(200) / 100.0 - 1) : Number()}};
            case 10: return {{"op", "pointer"}, {"down", Pick(2) == 1}, {"x", Pick(600)}, {"y", Pick(1000)}};
            case 11:
                return {{"op", "key"}, {"key", OneOf(std::vector<std::string>{"P", "B", "Left", "Escape", "F13", ""})}};
            case 12:
            case 13: return {{"op", "click"}, {"path", Path()}};
            case 14: return {{"op", "type"}, {"path", Path()}, {"text", Text()}, {"clear", Pick(2) == 1}};
            case 15: {
                json c = {{"op", "get"},
                          {"path", Path()},
                          {"component",
                           OneOf(std::vector<std::string>{"slimeCharacter", "GameManagerScript", "Text", "Nope"})}};
                if (Pick(2)) c["fields"] = json::array({"IsGameStarted", "TotalPoints", "nope"});
                return c;
            }
            case 16: return {{"op", "object"}, {"path", Path()}};
            case 17:
                return Pick(2) ? json{{"op", "find"}, {"name", "Player"}}
                               : json{{"op", "find"}, {"component", "Button"}};
            case 18: return {{"op", OneOf(std::vector<std::string>{"texts", "events", "log"})}, {"since", Number()}};
            case 19:
                return {{"op", "ads"},
                        {"unit", OneOf(std::vector<std::string>{"all", "interstitial", "TimeIncreaseRV", "x"})},
                        {"ready", Pick(2) == 1}};
            case 20:
                return Pick(2) ? json{{"op", "clock"}, {"ticks", Number()}}
                               : json{{"op", "clock"}, {"advance_ms", Number()}};
            default:
                return {{"op", OneOf(std::vector<std::string>{"screenshot", "nope", "STEP", ""})}, {"path", "x.png"}};
        }
    }

    // The command with an "id" nested `depth` arrays deep, built as text (a JSON library
    // would recurse to write it).
    static std::string DeepId(const std::string& text, int depth) {
        // Expects a dumped object, whose last character is the closing brace. {"op":"start"} with
        // depth 2 becomes {"op":"start","id":[[]]}; for {} the comma is left out. Line() calls it
        // only when it has set no id, so the key does not appear twice.
        std::string id =
            std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
        return text.substr(0, text.size() - 1) + (text.size() > 2 ? "," : "") + "\"id\":" + id + "}";
    }

    std::string Mutate(std::string text) {
        // Damages a line in one of six ways: cut short, 1 to 4 bytes overwritten, wrapped in an
        // array, doubled, made blank or a comment, or replaced. The result is still one line,
        // which the matching of answers depends on.
        switch (Pick(6)) {
            case 0: return text.substr(0, static_cast<std::size_t>(Pick(static_cast<int>(text.size()) + 1)));
            case 1:
                for (int n = 1 + Pick(4); n > 0 && !text.empty(); --n) {
                    char c = static_cast<char>(Pick(256));
                    // A newline put in by chance would split the command into two lines.
                    if (c == '\n') c = ' ';
                    text[static_cast<std::size_t>(Pick(static_cast<int>(text.size())))] = c;
                }
                return text;
            case 2: return "[" + text + "]";
            case 3: return text + text;
            // These are the lines that Unanswered recognises, so the game must pass over them in
            // silence.
            case 4: return Pick(2) ? "   " : "# " + text;
            // 400 nines are more than the largest double, about 1.8e308, so the number cannot be
            // parsed.
            default: return "{\"op\":\"step\",\"frames\":" + std::string(400, '9') + "}";
        }
    }

    std::mt19937_64 random_;
};

class DriverFuzz : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("slime-fuzz-" + std::to_string(::getpid()) + "-" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error code, remove_all reports a failure there instead of throwing, so cleaning
        // up cannot fail the test.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    fs::path Write(const std::vector<std::string>& lines) const {
        const fs::path script = dir_ / "script.jsonl";
        // Binary mode writes the damaged bytes unchanged. The stream is closed on return, so the
        // script is complete before the game opens it.
        std::ofstream out(script, std::ios::binary);
        for (const auto& line : lines) out << line << '\n';
        return script;
    }
    fs::path dir_;
};

TEST_F(DriverFuzz, SeededLinesEachGetOneJsonAnswerWithTheirId) {
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // game starts.
    std::ofstream(dir_ / "notes.txt") << "somebody's notes\n";
    Generator generator(20261223);
    std::vector<std::string> lines;
    // Each line gets its own number for its id, so an answer that is missing or out of order shows
    // up as a wrong id.
    for (int i = 0; i < 3000; ++i) lines.push_back(generator.Line(i));
    const GameRun run = RunGame(dir_, Write(lines), std::chrono::seconds(240));
    CheckAnswers(lines, run);
    EXPECT_EQ(ReadFile(dir_ / "notes.txt"), "somebody's notes\n") << "a file that is not a store stays as it was";
}

TEST_F(DriverFuzz, PathologicalLinesAreRefusedAndTheRunGoesOn) {
    // A null `error` means that the command must succeed; otherwise the text must appear in the
    // answer's error.
    struct Case {
        const char* name;
        std::string line;
        const char* error;
    };
    // The line of pure nesting is 1,000,000 characters long, just under the 1 MiB up to which
    // CheckAnswers parses a line; the 8 MB line is above it. The last case nests under a key other
    // than "id" and is answered normally.
    const Case cases[] = {
        {"id nested 100000 deep",
         "{\"op\":\"seed\",\"value\":1,\"id\":" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested at most 8 levels"},
        {"object id nested deep",
         "{\"op\":\"seed\",\"value\":1,\"id\":" +
             [] {
                 std::string s;
                 for (int i = 0; i < 50000; ++i) s += "{\"a\":";
                 return s + "1" + std::string(50000, '}');
             }() +
             "}",
         "nested at most 8 levels"},
        {"line of 8 MB", "{\"op\":\"seed\",\"value\":1,\"id\":\"" + std::string(8u << 20, 'x') + "\"}",
         "line longer than"},
        {"a line of nothing but nesting", std::string(500000, '[') + std::string(500000, ']'),
         "expected a JSON object"},
        {"deep array elsewhere",
         "{\"op\":\"texts\",\"junk\":" + std::string(100000, '[') + std::string(100000, ']') + "}", nullptr},
    };
    std::vector<std::string> lines;
    for (const Case& c : cases) {
        lines.push_back(c.line);
        // A plain command follows each hard line, so case i has its answer at 2 * i and the proof
        // that the run went on at 2 * i + 1.
        lines.push_back("{\"op\":\"seed\",\"value\":7,\"id\":\"after\"}");
    }
    const GameRun run = RunGame(dir_, Write(lines), std::chrono::seconds(120));
    CheckAnswers(lines, run);
    // Guards the indexing below, which CheckAnswers cannot do because its assertions end only
    // itself.
    ASSERT_EQ(run.answers.size(), lines.size());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const json answer = json::parse(run.answers[2 * i]);
        if (cases[i].error) {
            EXPECT_FALSE(answer["ok"].get<bool>());
            EXPECT_NE(answer.value("error", "").find(cases[i].error), std::string::npos) << answer.dump();
        } else {
            EXPECT_TRUE(answer["ok"].get<bool>()) << answer.dump();
        }
        EXPECT_EQ(json::parse(run.answers[2 * i + 1])["id"], "after");
    }
}

TEST_F(DriverFuzz, AnOverlongLineIsSkippedWithoutBeingHeld) {
    // The same game on a short line and on one of 256 MB: a reader that held the line whole
    // would need its size again in memory.
    const PipedRun small = RunPiped(dir_, 16);
    const PipedRun huge = RunPiped(dir_, 256u << 20);
    // Without two clean runs the memory figures could not be compared.
    ASSERT_TRUE(small.exitedCleanly && huge.exitedCleanly);
    std::istringstream lines(huge.answers);
    std::string refused, after;
    std::getline(lines, refused);
    std::getline(lines, after);
    EXPECT_NE(refused.find("line longer than"), std::string::npos) << refused;
    EXPECT_EQ(json::parse(after, nullptr, false).value("id", ""), "after") << after;
    // The 64 MiB allowed above the short run is a quarter of the long line, so holding the line
    // whole would go well past it.
    EXPECT_LT(huge.peakKilobytes, small.peakKilobytes + 64 * 1024)
        << "peak memory " << small.peakKilobytes << " kB for a short line, " << huge.peakKilobytes
        << " kB for a long one";
}

}  // namespace
