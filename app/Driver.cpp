#include "Driver.h"

#include <array>
#include <fstream>
#include <iostream>
#include <utility>

#include <fmt/format.h>

#include "DriverCommands.h"
#include "HeadlessHost.h"
#include "content/Game.h"
#include "platform/Engine.h"

namespace app {

namespace {

// Longest command line we read; a longer one is answered with an error.
constexpr std::size_t kMaxLineBytes = 1 << 20;

constexpr std::array<std::pair<std::string_view, CommandHandler>, 21> kCommands = {{
    {"seed", SeedCommand},
    {"store", StoreCommand},
    {"pref", PrefCommand},
    {"load", LoadCommand},
    {"start", StartCommand},
    {"step", StepCommand},
    {"joystick", JoystickCommand},
    {"pointer", PointerCommand},
    {"key", KeyCommand},
    {"click", ClickCommand},
    {"type", TypeCommand},
    {"get", GetCommand},
    {"object", ObjectCommand},
    {"find", FindObjectsCommand},
    {"texts", TextsCommand},
    {"events", EventsCommand},
    {"log", LogCommand},
    {"ads", AdsCommand},
    {"clock", ClockCommand},
    {"screenshot", ScreenshotCommand},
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

// One command line to its answer. Never throws.
Answer Execute(DriverSession& session, const std::string& line) {
    if (line.size() > kMaxLineBytes) return ErrorAnswer(fmt::format("line longer than {} bytes", kMaxLineBytes));
    nlohmann::json command = nlohmann::json::parse(line, nullptr, /*allow_exceptions=*/false);
    if (command.is_discarded()) return ErrorAnswer("not JSON");
    if (!command.is_object()) return ErrorAnswer("expected a JSON object such as {\"op\":\"step\",\"frames\":1}");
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
    // Lets a script match answers to commands.
    if (auto id = command.find("id"); id != command.end()) answer["id"] = *id;
    return answer;
}

void Write(std::ostream& out, const Answer& answer) {
    // Text from the game is not guaranteed to be valid UTF-8; never let that end the run.
    out << answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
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

std::unique_ptr<game::Game> CreateDriverGame(const DriverOptions& options, std::string* error) {
    game::GameOptions gameOptions;
    gameOptions.assetDir = options.assetDir;
    gameOptions.storePath = options.storePath.empty() ? ":memory:" : options.storePath;
    gameOptions.analyticsPath = options.analyticsPath.empty() ? ":memory:" : options.analyticsPath;
    gameOptions.seed = options.seed;
    return game::Game::Create(gameOptions, error);
}

int RunDriver(std::istream& in, std::ostream& out, const DriverOptions& options, DriverHost& host) {
    DriverSession session(host);
    std::string line;
    while (!session.quit && std::getline(in, line)) {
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

int RunHeadlessScript(const std::string& script, const DriverOptions& options, std::ostream& out,
                      std::ostream& err) {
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
    return RunDriver(*in, out, options, host);
}

}  // namespace app
