#include "game/Game.h"

#include "content/ContentLoader.h"
#include "scenes/Icons.h"
#include "game/Scenes.h"
#include "core/GameContext.h"
#include "core/SaveKeys.h"
#include "core/SavedProgressRanges.h"
#include "platform/PreferenceStore.h"
#include "platform/navigation/NavMeshCache.h"

namespace game {

std::unique_ptr<Game> Game::Create(const GameOptions& options, std::string* error) {
    const std::string assetDir = options.assetDir.empty() ? DefaultAssetDir() : options.assetDir;
    // A store the player named must not cost them a file of their own.
    if (!options.storePath.empty()) {
        if (std::string refusal = platform::PreferenceStore::RefusalFor(options.storePath); !refusal.empty()) {
            if (error) *error = "saved progress: " + refusal;
            return nullptr;
        }
    }
    ContentResult loaded = LoadContent(assetDir);
    if (!loaded) {
        if (error) *error = loaded.error;
        return nullptr;
    }
    std::unique_ptr<Game> game(new Game());
    game->options_ = options;
    game->options_.assetDir = assetDir;
    if (game->options_.soundDir.empty()) game->options_.soundDir = DefaultSoundDir();
    game->content_ = std::move(*loaded.content);
    game->engine_ = std::make_unique<platform::Engine>(options.seed);
    game->UseStore(options.storePath.empty() ? platform::PreferenceStore::DefaultPath() : options.storePath);
    // Behaviours reach content and saved progress through their own engine from here on.
    if (!InstallContext(*game->engine_, game->content_, error)) return nullptr;
    ProvideDefaultServices(*game);
    if (!options.navigationCache.empty())
        game->engine_->services().Provide(
            std::make_shared<platform::NavMeshCacheFolder>(platform::NavMeshCacheFolder{options.navigationCache}));
    RegisterIcons(*game->engine_);
    RegisterSkinIcons(*game->engine_, game->content_);
    RegisterScenes(*game);
    return game;
}

Game::~Game() {
    // Behaviours may touch content and saved progress while they are destroyed.
    engine_.reset();
}

void Game::UseStore(const std::string& path) {
    prefs_ = std::shared_ptr<platform::PreferenceStore>(platform::PreferenceStore::Open(path));
    SavedProgressRanges::Apply(*prefs_, static_cast<int>(content_.levels.Levels.size()),
                               static_cast<int>(content_.economy.costs.size()));
    // The default skin is owned from the very first launch, before any shop or unlock bar runs.
    if (Read(*prefs_, ShopItemPurchasedKey(0)) != 1) Write(*prefs_, ShopItemPurchasedKey(0), 1);
    engine_->services().Provide<platform::PreferenceStore>(prefs_);
}

void Game::Start() { engine_->scenes().LoadScene(kHomeScene); }

void Game::Step(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) engine_->Frame(frameSeconds);
}

}  // namespace game
