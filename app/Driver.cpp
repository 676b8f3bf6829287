#include "Driver.h"
#include "Replay.h"
#include "ReplayOffer.h"

#include <array>
#include <fstream>
#include <iostream>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "DriverCommands.h"
#include "HeadlessHost.h"
#include "game/Game.h"
#include "platform/Engine.h"

namespace app {

namespace {

// Longest command line we keep; a longer one is skipped to its end and answered with an error.
constexpr std::size_t kMaxLineBytes = 1 << 20;
// Deepest "id" the answer repeats. Copying a value into the answer recurses once per level,
// so a pathological id must not reach the copy.
constexpr int kMaxIdDepth = 8;

constexpr std::array<std::pair<std::string_view, CommandHandler>, 22> kCommands = {{
    {"seed", SeedCommand},         {"store", StoreCommand},   {"pref", PrefCommand},
    {"load", LoadCommand},         {"start", StartCommand},   {"step", StepCommand},
    {"joystick", JoystickCommand}, {"steer", SteerCommand},   {"pointer", PointerCommand},
    {"key", KeyCommand},           {"click", ClickCommand},   {"type", TypeCommand},
    {"get", GetCommand},           {"object", ObjectCommand}, {"find", FindObjectsCommand},
    {"texts", TextsCommand},       {"events", EventsCommand}, {"log", LogCommand},
    {"ads", AdsCommand},           {"clock", ClockCommand},   {"screenshot", ScreenshotCommand},
    {"quit", QuitCommand},
}};

Answer ErrorAnswer(const std::string& message) {
    Answer answer;
    answer["ok"] = false;
    answer["error"] = message;
    return answer;
}

bool Blank(const std::string& line) {
    for (char c : line)
        if (c != ' ' && c != '\t' && c != '\r') return false;
    return true;
}

bool Comment(const std::string& line) {
    const auto first = line.find_first_not_of(" \t");
    return first != std::string::npos && line[first] == '#';
}

// Whether `value` nests no deeper than `limit` levels (a scalar is depth 0). Walks with its own
// stack, so the check itself cannot run out of call stack on any input.
bool NestsAtMost(const nlohmann::json& value, int limit) {
    std::vector<std::pair<const nlohmann::json*, int>> pending{{&value, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (!node->is_structured()) continue;
        if (depth >= limit) return false;
        for (const auto& child : *node) pending.emplace_back(&child, depth + 1);
    }
    return true;
}

// The answer to one parsed command, without its id.
Answer Dispatch(DriverSession& session, const nlohmann::json& command) {
    auto op = command.find("op");
    if (op == command.end() || !op->is_string()) return ErrorAnswer("missing \"op\" (a string)");
    const std::string name = op->get<std::string>();
    const CommandHandler handler = FindCommand(name);
    if (!handler) return ErrorAnswer(fmt::format("unknown op \"{}\"", name));
    Answer answer;
    try {
        Answer fields = handler(session, DriverArgs(command));
        answer["ok"] = true;
        for (auto& [key, value] : fields.items()) answer[key] = std::move(value);
    } catch (const CommandError& e) {
        answer = ErrorAnswer(e.what());
    } catch (const std::exception& e) {
        answer = ErrorAnswer(fmt::format("{} failed: {}", name, e.what()));
    }
    return answer;
}

// One command line to its answer. Never throws.
Answer Execute(DriverSession& session, const std::string& line) {
    nlohmann::json command = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (command.is_discarded()) return ErrorAnswer("not JSON");
    if (!command.is_object()) return ErrorAnswer("expected a JSON object such as {\"op\":\"step\",\"frames\":1}");
    Answer answer = Dispatch(session, command);
    // Lets a script match answers to commands, errors included.
    if (auto id = command.find("id"); id != command.end()) {
        if (NestsAtMost(*id, kMaxIdDepth))
            answer["id"] = *id;
        else
            answer = ErrorAnswer(fmt::format("\"id\": expected a value nested at most {} levels deep", kMaxIdDepth));
    }
    return answer;
}

std::string Text(const Answer& answer) {
    // Text from the game is not guaranteed to be valid UTF-8; never let that end the run.
    return answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Write(std::ostream& out, const Answer& answer) {
    out << Text(answer) << '\n';
    out.flush();
}

}  // namespace

CommandHandler FindCommand(std::string_view op) {
    for (const auto& [name, handler] : kCommands)
        if (name == op) return handler;
    return nullptr;
}

game::Game& DriverSession::game() const { return host.game(); }

platform::Engine& DriverSession::engine() const { return host.game().engine(); }

platform::SceneObject& DriverSession::ObjectAt(const std::string& path) const {
    if (path.empty()) throw CommandError("\"path\": expected an object path such as \"HUD/TimerPanel/TimerText\"");
    platform::SceneObject* object = engine().FindByPath(path);
    if (!object) throw CommandError(fmt::format("no object at \"{}\"", path));
    return *object;
}

DriverConsole::DriverConsole(DriverHost& host) : session_(std::make_unique<DriverSession>(host)) {
    host.game().engine().activity().Record(true);
}

DriverConsole::~DriverConsole() = default;

bool DriverConsole::quit() const { return session_->quit; }

std::string DriverConsole::Reply(const std::string& line) {
    if (line.size() > kMaxLineBytes) return Text(ErrorAnswer(fmt::format("line longer than {} bytes", kMaxLineBytes)));
    // One line: whatever follows a newline is not part of it.
    const std::string first = line.substr(0, line.find('\n'));
    if (Blank(first) || Comment(first)) return {};
    return Text(Execute(*session_, first));
}

std::unique_ptr<game::Game> CreateDriverGame(const DriverOptions& options, std::string* error) {
    game::GameOptions gameOptions;
    gameOptions.assetDir = options.assetDir;
    gameOptions.storePath = options.storePath.empty() ? ":memory:" : options.storePath;
    gameOptions.analyticsPath = options.analyticsPath.empty() ? ":memory:" : options.analyticsPath;
    gameOptions.seed = options.seed;
    return game::Game::Create(gameOptions, error);
}

LineRead ReadLine(std::istream& in, std::string& line, std::size_t limit) {
    line.clear();
    std::streambuf* buffer = in.rdbuf();
    if (!buffer) return LineRead::End;
    bool any = false, tooLong = false;
    for (;;) {
        const int c = buffer->sbumpc();
        if (c == std::char_traits<char>::eof()) {
            in.setstate(std::ios::eofbit);
            if (!any) return LineRead::End;
            break;
        }
        any = true;
        if (c == '\n') break;
        if (line.size() < limit)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;  // keep reading to the end of the line, but store nothing more
    }
    if (tooLong) {
        line.clear();
        return LineRead::TooLong;
    }
    return LineRead::Line;
}

int RunDriver(std::istream& in, std::ostream& out, const DriverOptions& options, DriverHost& host) {
    DriverSession session(host);
    // The activity log is kept only for a driver, which reads it back with "log".
    host.game().engine().activity().Record(true);
    std::string line;
    for (LineRead read; !session.quit && (read = ReadLine(in, line, kMaxLineBytes)) != LineRead::End;) {
        if (read == LineRead::TooLong) {
            const Answer answer = ErrorAnswer(fmt::format("line longer than {} bytes", kMaxLineBytes));
            Write(out, answer);
            if (options.stopOnError) return 1;
            continue;
        }
        if (Blank(line) || Comment(line)) continue;
        const Answer answer = Execute(session, line);
        Write(out, answer);
        if (options.stopOnError && !answer.value("ok", false)) return 1;
    }
    return 0;
}

std::istream* OpenScript(const std::string& script, std::ifstream& file, std::ostream& err) {
    if (script == "-") return &std::cin;
    file.open(script);
    if (!file) {
        err << "slime: cannot read the script \"" << script << "\"\n";
        return nullptr;
    }
    return &file;
}

int RunHeadlessScript(const std::string& script, const DriverOptions& options, std::ostream& out, std::ostream& err) {
    std::ifstream file;
    std::istream* in = OpenScript(script, file, err);
    if (!in) return 2;
    std::string error;
    auto game = CreateDriverGame(options, &error);
    if (!game) {
        err << "slime: cannot start: " << error << "\n";
        return 2;
    }
    HeadlessHost host(*game);
    std::unique_ptr<ReplayOffer> replays;
    if (!options.recordPath.empty()) replays = std::make_unique<ReplayOffer>(*game, options.recordPath);
    return RunDriver(*in, out, options, host);
}

}  // namespace app
