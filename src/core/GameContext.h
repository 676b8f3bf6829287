#pragma once
// What the game's behaviours share besides the engine itself: the content they were authored
// with and the player's saved progress. The game installs one context in its engine when it
// starts (Game::Create); a behaviour reaches it through its own engine, so each engine holds
// its own game:
//
//     int cash = Read(PrefsOf(engine()), SaveKeys::Reward);
//     label->text = ContentOf(engine()).texts.labels.levelComplete;
//
// The other services (adverts, analytics, vibration, ...) stay in engine().services().
//
// There is no silent stand-in: asking an engine that holds no context, or whose saved
// progress was never opened, is a fault of the program. It is reported in one line and the
// program stops, rather than playing on with progress that would be lost.
#include <memory>
#include <string>
#include <utility>

#include "core/Content.h"

namespace platform {
class Engine;
class PreferenceStore;
class Services;
}  // namespace platform

namespace game {

class GameContext {
public:
    // content must outlive the engine whose services these are.
    GameContext(const Content& content, platform::Services& services) : content_(content), services_(services) {}
    // The same with content the context keeps alive itself (a test's engine that runs no Game).
    GameContext(std::shared_ptr<const Content> content, platform::Services& services)
        : kept_(std::move(content)), content_(*kept_), services_(services) {}

    const Content& content() const { return content_; }
    // The saved progress the game reads and writes now: the store among the engine's
    // services (watching a replay stands a throwaway one in for a while).
    platform::PreferenceStore& prefs() const;
    platform::Services& services() const { return services_; }

private:
    std::shared_ptr<const Content> kept_;
    const Content& content_;
    platform::Services& services_;
};

// Puts a context for content into engine, replacing any earlier one. The engine's saved
// progress must be provided first; returns false (and says why) when it is not.
bool InstallContext(platform::Engine& engine, const Content& content, std::string* error = nullptr);
bool InstallContext(platform::Engine& engine, std::shared_ptr<const Content> content, std::string* error = nullptr);

GameContext& ContextOf(platform::Engine& engine);
platform::PreferenceStore& PrefsOf(platform::Engine& engine);
const Content& ContentOf(platform::Engine& engine);

}  // namespace game
