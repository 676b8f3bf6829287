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

platform::AnalyticsService* Service() {
    platform::AnalyticsService* service = nullptr;
    if (platform::Engine::Exists())
        service = platform::Engine::Get().services().Get<platform::AnalyticsService>();
    if (!service && (!platform::Engine::Exists() || !*missingServiceReported)) {
        if (platform::Engine::Exists()) missingServiceReported = true;
        platform::log::Line("Analytics: no analytics service is running; events are not reported");
    }
    return service;
}

int SavedShownLevel() {
    if (!platform::Engine::Exists()) return 0;
    auto* prefs = platform::Engine::Get().services().Get<platform::PreferenceStore>();
    if (!prefs) return 0;
    return SaturatingAdd(SaturatingAdd(Read(*prefs, SaveKeys::LoopNumber), Read(*prefs, SaveKeys::CurrentLevel)), 1);
}

}  // namespace

void SetCurrentLevelSource(std::function<int()> source) {
    if (platform::Engine::Exists()) levelSource = std::move(source);
}

int CurrentLevelForEvents() {
    if (!platform::Engine::Exists() || !*levelSource) return SavedShownLevel();
    return (*levelSource)();
}

std::string WithLevel(std::string_view prefix) {
    return std::string(prefix) + std::to_string(CurrentLevelForEvents());
}

void DesignEvent(std::string_view name) {
    if (auto* analytics = Service()) analytics->NewDesignEvent(name);
}

void DesignEventWithLevel(std::string_view prefix) {
    if (auto* analytics = Service()) analytics->NewDesignEvent(WithLevel(prefix));
}

void LevelFinished(bool completed, float score, std::string_view levelNumber, nlohmann::json extraProperties) {
    if (auto* analytics = Service()) analytics->GameFinished(completed, score, levelNumber, std::move(extraProperties));
}

}  // namespace game
