#pragma once
// The commands of the automation driver, by "op" name. Each handler reads its fields through
// DriverArgs, throws CommandError when it cannot do what was asked, and returns the fields of
// its answer (the driver adds "ok").
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "DriverArgs.h"
#include "GreedySteering.h"
#include "platform/Ref.h"

namespace game {
class Game;
class slimeCharacter;
}  // namespace game
namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace app {

class DriverHost;

// State that lives for one driver run.
struct DriverSession {
    explicit DriverSession(DriverHost& runHost) : host(runHost) {}

    game::Game& game() const;
    platform::Engine& engine() const;
    // The object at a scene path; CommandError when there is none.
    platform::SceneObject& ObjectAt(const std::string& path) const;

    DriverHost& host;
    bool quit = false;
    // While set, every stepped frame the stand-in player steers the slime (the "steer" op);
    // it starts afresh for each new player's slime.
    std::unique_ptr<GreedySteering> steering;
    bool steeringHunts = false;
    platform::Ref<game::slimeCharacter> steered;
    // The steering keys the script holds ("key" op), which push the stick as in the window.
    std::set<std::string> steeringKeys;
};

using Answer = nlohmann::ordered_json;
using CommandHandler = Answer (*)(DriverSession&, const DriverArgs&);

// Null for an unknown op.
CommandHandler FindCommand(std::string_view op);

// Handlers that change the game (DriverCommandsControl.cpp).
Answer SeedCommand(DriverSession&, const DriverArgs&);
Answer StoreCommand(DriverSession&, const DriverArgs&);
Answer PrefCommand(DriverSession&, const DriverArgs&);
Answer LoadCommand(DriverSession&, const DriverArgs&);
Answer StartCommand(DriverSession&, const DriverArgs&);
Answer StepCommand(DriverSession&, const DriverArgs&);
Answer JoystickCommand(DriverSession&, const DriverArgs&);
Answer SteerCommand(DriverSession&, const DriverArgs&);
Answer PointerCommand(DriverSession&, const DriverArgs&);
Answer KeyCommand(DriverSession&, const DriverArgs&);
Answer ClickCommand(DriverSession&, const DriverArgs&);
Answer TypeCommand(DriverSession&, const DriverArgs&);
Answer AdsCommand(DriverSession&, const DriverArgs&);
Answer ClockCommand(DriverSession&, const DriverArgs&);
Answer ScreenshotCommand(DriverSession&, const DriverArgs&);
Answer QuitCommand(DriverSession&, const DriverArgs&);

// Handlers that read the game (DriverCommandsState.cpp).
Answer GetCommand(DriverSession&, const DriverArgs&);
Answer ObjectCommand(DriverSession&, const DriverArgs&);
Answer FindObjectsCommand(DriverSession&, const DriverArgs&);
Answer TextsCommand(DriverSession&, const DriverArgs&);
Answer EventsCommand(DriverSession&, const DriverArgs&);
Answer LogCommand(DriverSession&, const DriverArgs&);

}  // namespace app
