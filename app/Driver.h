#pragma once
// The automation driver: plays the real game from a script of JSON commands, one per line,
// and answers each with one line of JSON. Our QA harness and the way end-to-end tests play
// the game. The commands are described in docs/automation.md.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <memory>
#include <string>

#include "DriverHost.h"

namespace game {
class Game;
}

namespace app {

struct DriverOptions {
    std::string assetDir;  // empty: the build's asset folder
    // Saved progress. Empty means a throwaway store in memory: a script never touches the
    // player's own progress unless it names a file.
    std::string storePath;
    // Analytics reports. Empty keeps them in memory only (the "events" command reads them).
    std::string analyticsPath;
    std::uint64_t seed = 1;
    // End the run at the first error answer, with exit code 1 (for CI scripts).
    bool stopOnError = false;
    // Keep each round's replay in this file (empty: none).
    std::string recordPath;
};

struct DriverSession;

// The driver for a host that hands over one command line at a time (a web page's exported
// function), keeping the session between lines. Lines longer than the driver's limit are
// refused as RunDriver refuses them.
class DriverConsole {
public:
    explicit DriverConsole(DriverHost& host);
    ~DriverConsole();
    DriverConsole(const DriverConsole&) = delete;
    DriverConsole& operator=(const DriverConsole&) = delete;

    // The one-line JSON answer to `line` (without a newline); empty for a blank or comment
    // line, which RunDriver does not answer either.
    std::string Reply(const std::string& line);
    // Whether a "quit" was answered.
    bool quit() const;

private:
    std::unique_ptr<DriverSession> session_;
};

// The game as the driver starts it; null with a one-line reason on a content fault.
std::unique_ptr<game::Game> CreateDriverGame(const DriverOptions& options, std::string* error);

// Runs commands from `in` until "quit" or the end of the input. Returns the exit code: 0, or
// 1 when stopOnError ended the run.
int RunDriver(std::istream& in, std::ostream& out, const DriverOptions& options, DriverHost& host);

// One line of input without its newline, keeping at most `limit` bytes: a longer line is read
// to its end but not stored (TooLong, with `line` empty), so its length costs no memory.
enum class LineRead { Line, TooLong, End };
LineRead ReadLine(std::istream& in, std::string& line, std::size_t limit);

// The script to read: standard input for "-", else the file, opened into `file`. Null (with
// a message on err) when the file cannot be read.
std::istream* OpenScript(const std::string& script, std::ifstream& file, std::ostream& err);

// The whole headless run behind --script: opens the script ("-" is standard input), creates
// the game, and runs it in a HeadlessHost. Problems before the first command go to err with
// exit code 2.
int RunHeadlessScript(const std::string& script, const DriverOptions& options, std::ostream& out, std::ostream& err);

}  // namespace app
