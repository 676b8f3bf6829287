#pragma once
// The game as a whole, around one engine: loads and checks the content, opens saved
// progress, provides the platform services, and registers the scenes by build index.
// The window front-end, the headless runner, the automation driver and the tests all start
// the game through this class, so they all play the same game.
#include <cstdint>
#include <memory>
#include <string>

#include "core/Content.h"
#include "platform/Engine.h"

namespace platform {
class PreferenceStore;
}

namespace game {

// Build indices of the scenes.
inline constexpr int kHomeScene = 0;
inline constexpr int kPlaySceneSmall = 1;
inline constexpr int kPlaySceneLarge = 2;
inline constexpr int kBrawlerScene = 3;

struct GameOptions {
    std::string assetDir;   // empty: the asset folder beside the program (or installed)
    std::string soundDir;   // empty: the sound folder beside the program (or installed)
    std::string storePath;  // empty: the user's data folder; ":memory:" for a throwaway store
    // Where analytics reports are appended: empty for the user's data folder (or memory only
    // when the store is a throwaway one), ":memory:" to keep them in memory only.
    std::string analyticsPath;
    // The folder the play scenes keep their baked navigation meshes in, so that later launches
    // load instead of baking; empty: baked on every load.
    std::string navigationCache;
    std::uint64_t seed = 1;
};

class Game {
public:
    // Loads everything; on a content fault returns null and sets error to one clear line.
    static std::unique_ptr<Game> Create(const GameOptions& options, std::string* error);
    ~Game();

    platform::Engine& engine() { return *engine_; }
    const Content& content() const { return content_; }
    platform::PreferenceStore& prefs() { return *prefs_; }
    const GameOptions& options() const { return options_; }

    // Replaces saved progress with a fresh store at path (the automation driver's "store").
    void UseStore(const std::string& path);

    // The first scene, as a player launches the game.
    void Start();
    // Runs frames of a fixed length: the headless way to play.
    void Step(int frames, float frameSeconds = 1.f / 60);

private:
    Game() = default;

    GameOptions options_;
    Content content_;
    std::unique_ptr<platform::Engine> engine_;
    std::shared_ptr<platform::PreferenceStore> prefs_;
};

}  // namespace game
