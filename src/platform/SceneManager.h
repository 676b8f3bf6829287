#pragma once
// Scenes registered by build index, loaded at once or after a few frames of shown progress.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Engine;

// Builds the content of one scene into the (empty) engine.
using SceneBuilder = std::function<void(Engine&)>;

// A delayed load (not a background one: the scene is built in one go at the switch):
// progress rises from 0 to 0.9 over several frames while the scene
// "loads", then the engine switches to it at the end of a frame and the load is done.
class DelayedSceneLoad {
public:
    int buildIndex() const { return buildIndex_; }
    float progress() const { return progress_; }
    bool isDone() const { return done_; }

private:
    friend class SceneManager;
    int buildIndex_ = 0;
    float progress_ = 0;
    bool done_ = false;
    int framesLeft_ = 0;
};

class SceneManager {
public:
    // How many frames a delayed load takes before the switch.
    static constexpr int kDelayedLoadFrames = 6;

    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void Register(int buildIndex, std::string name, SceneBuilder builder);
    bool IsRegistered(int buildIndex) const { return scenes_.count(buildIndex) != 0; }
    std::string NameOf(int buildIndex) const;

    // Replaces the scene at the end of the current frame (at once outside a frame).
    // An unknown build index is reported in the log and changes nothing.
    bool LoadScene(int buildIndex);
    // Starts a delayed load; null (and a log line) for an unknown build index.
    std::shared_ptr<DelayedSceneLoad> LoadSceneDelayed(int buildIndex);

    // Build index of the active scene; -1 before any scene was loaded.
    int activeBuildIndex() const { return active_; }
    // Every scene switch so far, in order, for the automation log.
    const std::vector<int>& loadHistory() const { return history_; }

    // Called with the build index each time a scene is about to be built, after the old one
    // has gone (a replay recorder notes the state a round starts from). One listener.
    void SetBuildListener(std::function<void(int buildIndex)> listener) { buildListener_ = std::move(listener); }
    // Called just before the active scene is unloaded for another one, while it still stands.
    void SetUnloadListener(std::function<void()> listener) { unloadListener_ = std::move(listener); }

    // Called by the engine: advances delayed loads, and performs due switches.
    void AdvanceDelayedLoads();
    void PerformPendingLoads();
    bool hasPendingLoad() const { return pending_ >= 0; }

private:
    void perform(int buildIndex);

    struct Entry {
        std::string name;
        SceneBuilder builder;
    };
    Engine& engine_;
    std::map<int, Entry> scenes_;
    std::vector<std::shared_ptr<DelayedSceneLoad>> loads_;
    int active_ = -1;
    int pending_ = -1;
    std::vector<int> history_;
    std::function<void(int)> buildListener_;
    std::function<void()> unloadListener_;
};

}  // namespace platform
