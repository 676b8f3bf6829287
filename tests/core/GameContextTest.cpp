#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "brawler/Gameplay.h"
#include "core/GameContext.h"
#include "core/SaveKeys.h"
#include "game/Game.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"

namespace game::testing {
namespace {

// A behaviour that reads saved progress on an engine that runs no game stops the program with
// one line; it used to get a throwaway store and lose whatever it wrote.
TEST(GameContextDeathTest, AnEngineWithoutAGameHasNoSavedProgressToHandOut) {
    EXPECT_DEATH(
        {
            platform::Engine engine;
            engine.CreateObject("Managers").AddComponent<Gameplay>();
            engine.Frame(1.f / 60);
        },
        "engine that runs no game");
    EXPECT_DEATH(
        {
            platform::Engine engine;
            (void)ContentOf(engine);
        },
        "engine that runs no game");
}

TEST(GameContext, IsNotInstalledWithoutAStore) {
    platform::Engine engine;
    Content content;
    std::string error;
    EXPECT_FALSE(InstallContext(engine, content, &error));
    EXPECT_EQ(error, "saved progress: no store was opened");
    EXPECT_EQ(engine.services().Get<GameContext>(), nullptr);
}

// The game does not start on a store it cannot open: one line says why.
TEST(GameContext, AGameWhoseStoreCannotBeOpenedDoesNotStart) {
    const std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "context-store-folder";
    std::filesystem::create_directories(dir);
    const struct {
        std::string path;
        std::string error;
    } cases[] = {
        {dir.string(), "saved progress: " + dir.string() + " is a folder, not a progress store"},
        {(dir / "missing" / "deeper" / "progress.db").string(),
         "saved progress: the folder " + (dir / "missing").string() +
             " does not exist (only the store's own folder is made)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        GameOptions options;
        options.storePath = c.path;
        std::string error;
        EXPECT_EQ(Game::Create(options, &error), nullptr);
        EXPECT_EQ(error, c.error);
    }
    std::filesystem::remove_all(dir);
}

// Each engine reaches its own game: the content and saved progress of the game that built it.
TEST(GameContext, EachGamesEngineReachesItsOwnContentAndProgress) {
    GameOptions options;
    options.storePath = ":memory:";
    std::string error;
    auto first = Game::Create(options, &error);
    ASSERT_TRUE(first) << error;
    auto second = Game::Create(options, &error);
    ASSERT_TRUE(second) << error;

    Write(PrefsOf(first->engine()), SaveKeys::Reward, 40);
    Write(PrefsOf(second->engine()), SaveKeys::Reward, 7);
    EXPECT_EQ(&PrefsOf(first->engine()), &first->prefs());
    EXPECT_EQ(&PrefsOf(second->engine()), &second->prefs());
    EXPECT_EQ(Read(first->prefs(), SaveKeys::Reward), 40);
    EXPECT_EQ(Read(second->prefs(), SaveKeys::Reward), 7);
    EXPECT_EQ(&ContentOf(first->engine()), &first->content());
    EXPECT_EQ(&ContentOf(second->engine()), &second->content());

    // The driver's "store" command swaps the store; the context follows it.
    first->UseStore(":memory:");
    EXPECT_EQ(&PrefsOf(first->engine()), &first->prefs());
    EXPECT_EQ(Read(PrefsOf(first->engine()), SaveKeys::Reward), 0);
}

}  // namespace
}  // namespace game::testing
