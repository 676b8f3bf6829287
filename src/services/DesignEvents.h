#pragma once
// The game's side of analytics: design events and the level-finished report, sent to the
// engine's AnalyticsService. Sending is fire and forget; without a service it does nothing
// (logged once per run).
//
// Some event names end in the shown level number ("TimerOver" at level 12 is "TimerOver12").
// That number is the result screen's currentLevel; until the result flow provides it through
// SetCurrentLevelSource, it is computed the same way from saved progress:
// "LoopNumber" + "CurrentLevel" + 1.
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

namespace game {

// Each sends to the analytics service of the engine given.
void DesignEvent(platform::Engine& engine, std::string_view name);
// Sends prefix followed directly by the current level in decimal digits.
void DesignEventWithLevel(platform::Engine& engine, std::string_view prefix);
// The name DesignEventWithLevel sends.
std::string WithLevel(platform::Engine& engine, std::string_view prefix);

// The level-finished report: completed flag, score, level number as text, extra properties.
void LevelFinished(platform::Engine& engine, bool completed, float score, std::string_view levelNumber,
                   nlohmann::json extraProperties = nlohmann::json::object());

// Where the level suffix comes from; an empty function restores the saved-progress default.
// Reset when a new engine starts.
void SetCurrentLevelSource(platform::Engine& engine, std::function<int()> source);
int CurrentLevelForEvents(platform::Engine& engine);

}  // namespace game
