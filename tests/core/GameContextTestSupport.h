#pragma once
// A test's engine that runs no Game still hosts behaviours that read saved progress or
// content. This gives it what Game::Create would: a throwaway store, chosen explicitly, and
// content (empty unless the test brings its own).
#include <memory>
#include <utility>

#include "core/Content.h"
#include "core/GameContext.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"

namespace game::testing {

inline void InstallTestContext(platform::Engine& engine, Content content = {}) {
    engine.services().Provide<platform::PreferenceStore>(
        std::shared_ptr<platform::PreferenceStore>(platform::PreferenceStore::Open(":memory:")));
    InstallContext(engine, std::make_shared<const Content>(std::move(content)));
}

}  // namespace game::testing
