/*
 * Forwards the game's events to the engine's analytics service and works out the level number some
 * names carry. The senders go through Service, which returns null and logs once when nothing is
 * running. The number comes from the installed source if there is one, otherwise from saved
 * progress.
 */
#include "services/DesignEvents.h"

#include "core/SaveKeys.h"
#include "platform/Engine.h"
#include "platform/EngineSlot.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/analytics/AnalyticsService.h"

namespace game {

namespace {

// Both belong to the running engine: the screen that names the level, and whether this
// engine has said once that it runs without analytics.
const platform::EngineValue<std::function<int()>> levelSource;
const platform::EngineValue<bool> missingServiceReported;

// Looks the service up on each call, so one that appears later is used from then on; events sent
// before that are dropped, not queued.
platform::AnalyticsService* Service(platform::Engine& engine) {
    platform::AnalyticsService* service = engine.services().Get<platform::AnalyticsService>();
    if (!service && !missingServiceReported.in(engine)) {
        missingServiceReported.in(engine) = true;
        platform::log::Line("Analytics: no analytics service is running; events are not reported");
    }
    return service;
}

int SavedShownLevel(platform::Engine& engine) {
    auto* prefs = engine.services().Get<platform::PreferenceStore>();
    // Without a store the result is 0, as the final 1 is not added either. With one, a loop number
    // of 10 and a current level of 1 give 12.
    if (!prefs) return 0;
    return SaturatingAdd(SaturatingAdd(Read(*prefs, SaveKeys::LoopNumber), Read(*prefs, SaveKeys::CurrentLevel)), 1);
}

}  // namespace

void SetCurrentLevelSource(platform::Engine& engine, std::function<int()> source) {
    levelSource.in(engine) = std::move(source);
}

int CurrentLevelForEvents(platform::Engine& engine) {
    // The source is called for each event, so the number is the one valid at sending.
    const auto& source = levelSource.in(engine);
    return source ? source() : SavedShownLevel(engine);
}

std::string WithLevel(platform::Engine& engine, std::string_view prefix) {
    return std::string(prefix) + std::to_string(CurrentLevelForEvents(engine));
}

void DesignEvent(platform::Engine& engine, std::string_view name) {
    if (auto* analytics = Service(engine)) analytics->NewDesignEvent(name);
}

void DesignEventWithLevel(platform::Engine& engine, std::string_view prefix) {
    // The name is built only when there is a service, so otherwise the level source is not called.
    if (auto* analytics = Service(engine)) analytics->NewDesignEvent(WithLevel(engine, prefix));
}

// The level text is the caller's own and does not pass through CurrentLevelForEvents.
void LevelFinished(platform::Engine& engine, bool completed, float score, std::string_view levelNumber,
                   nlohmann::json extraProperties) {
    if (auto* analytics = Service(engine))
        analytics->GameFinished(completed, score, levelNumber, std::move(extraProperties));
}

}  // namespace game
