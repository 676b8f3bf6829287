/*
 * Ties one game's content and saved progress to one engine through that engine's services.
 * InstallContext puts a GameContext there, and ContextOf finds it again for PrefsOf and ContentOf.
 * The preference store must be provided before installing, and a later lookup that finds nothing
 * logs one line and aborts.
 */
#include "core/GameContext.h"

#include <cstdlib>
#include <utility>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace game {

namespace {
[[noreturn]] void Fault(const char* line) {
    platform::log::Line(line);
    std::abort();
}
}  // namespace

// Looked up on each call rather than cached, so a store swapped in among the services is used from
// the next call on.
platform::PreferenceStore& GameContext::prefs() const {
    auto* store = services_.Get<platform::PreferenceStore>();
    if (!store) Fault("Saved progress: asked for, but no store was opened for this game");
    return *store;
}

namespace {
// Forwarding keeps the argument's kind, which picks the GameContext constructor: a plain reference
// is only borrowed, a shared_ptr is kept.
template <class ContentArg>
bool Install(platform::Engine& engine, ContentArg&& content, std::string* error) {
    if (!engine.services().Get<platform::PreferenceStore>()) {
        if (error) *error = "saved progress: no store was opened";
        return false;
    }
    engine.services().Provide(std::make_shared<GameContext>(std::forward<ContentArg>(content), engine.services()));
    return true;
}
}  // namespace

bool InstallContext(platform::Engine& engine, const Content& content, std::string* error) {
    return Install(engine, content, error);
}

bool InstallContext(platform::Engine& engine, std::shared_ptr<const Content> content, std::string* error) {
    return Install(engine, std::move(content), error);
}

GameContext& ContextOf(platform::Engine& engine) {
    auto* context = engine.services().Get<GameContext>();
    if (!context) Fault("Game: asked for content or saved progress on an engine that runs no game");
    return *context;
}

platform::PreferenceStore& PrefsOf(platform::Engine& engine) { return ContextOf(engine).prefs(); }

const Content& ContentOf(platform::Engine& engine) { return ContextOf(engine).content(); }

}  // namespace game
