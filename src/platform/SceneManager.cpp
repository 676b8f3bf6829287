/*
 * Maps build indices to scene builders and switches the engine between them. Immediate, pending
 * and delayed requests all end in perform, which unloads the old scene before building the next.
 * Requests check the index up front, so an unknown one is logged and the current scene stays.
 */
#include "platform/SceneManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

void SceneManager::Register(int buildIndex, std::string name, SceneBuilder builder) {
    scenes_[buildIndex] = Entry{std::move(name), std::move(builder)};
}

std::string SceneManager::NameOf(int buildIndex) const {
    auto it = scenes_.find(buildIndex);
    return it == scenes_.end() ? std::string() : it->second.name;
}

bool SceneManager::LoadScene(int buildIndex) {
    if (!IsRegistered(buildIndex)) {
        log::Line(fmt::format("Scene load: no scene has build index {}; staying in the current scene", buildIndex));
        return false;
    }
    if (engine_.inFrame()) {
        // A single slot, not a queue: a later request made before PerformPendingLoads runs
        // overwrites this one.
        pending_ = buildIndex;
    } else {
        perform(buildIndex);
    }
    return true;
}

std::shared_ptr<DelayedSceneLoad> SceneManager::LoadSceneDelayed(int buildIndex) {
    if (!IsRegistered(buildIndex)) {
        log::Line(fmt::format("Scene load: no scene has build index {}; staying in the current scene", buildIndex));
        return nullptr;
    }
    auto load = std::make_shared<DelayedSceneLoad>();
    load->buildIndex_ = buildIndex;
    load->framesLeft_ = kDelayedLoadFrames;
    loads_.push_back(load);
    return load;
}

void SceneManager::AdvanceDelayedLoads() {
    // The first load in the queue makes progress; it switches the scene once it reaches 0.9.
    if (loads_.empty()) return;
    auto& load = loads_.front();
    if (load->framesLeft_ > 0) {
        --load->framesLeft_;
        // With 6 frames, the first call leaves 5, so done is 1 and progress 0.15; the sixth
        // reaches 0.9 and the seventh switches.
        const int done = kDelayedLoadFrames - load->framesLeft_;
        load->progress_ = 0.9f * static_cast<float>(done) / kDelayedLoadFrames;
        return;
    }
    // A frame has passed with progress at 0.9: switch now.
    auto finished = load;
    // Dequeued before perform, since a builder may queue another load; the copied pointer outlives
    // the erase, which the reference would not.
    loads_.erase(loads_.begin());
    perform(finished->buildIndex_);
    finished->progress_ = 1.f;
    finished->done_ = true;
}

void SceneManager::PerformPendingLoads() {
    if (pending_ < 0) return;
    const int index = pending_;
    // Cleared first, so a request made while the scene is being built is not wiped afterwards.
    pending_ = -1;
    perform(index);
}

void SceneManager::perform(int buildIndex) {
    auto it = scenes_.find(buildIndex);
    if (it == scenes_.end()) return;
    engine_.bindToThread();  // the scene's builder and hooks reach this engine's instances
    if (unloadListener_ && active_ >= 0) unloadListener_();
    engine_.unloadScene();
    // Set before the build listener and builder run, so both see the new index as active.
    active_ = buildIndex;
    history_.push_back(buildIndex);
    engine_.activity().Add("scene.load", {{"buildIndex", buildIndex}, {"name", it->second.name}});
    if (buildListener_) buildListener_(buildIndex);
    engine_.BeginConstruction();
    it->second.builder(engine_);
    engine_.EndConstruction();
}

}  // namespace platform
