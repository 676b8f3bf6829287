// A game that keeps its navigation bakes each play scene's mesh on the first launch and loads
// the very same mesh on the next; each city keeps its own file.
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "game/Game.h"
#include "platform/navigation/NavMeshSurface.h"

namespace game {
namespace {

namespace fs = std::filesystem;

struct Launch {
    bool loaded = false;
    std::vector<unsigned char> tile;
};

Launch LaunchInto(const fs::path& folder, int buildIndex) {
    GameOptions options;
    options.storePath = ":memory:";
    options.navigationCache = folder.string();
    std::string error;
    auto game = Game::Create(options, &error);
    EXPECT_TRUE(game) << error;
    if (!game) return {};
    EXPECT_TRUE(game->engine().scenes().LoadScene(buildIndex));
    auto* surface = game->engine().FindObjectOfType<platform::NavMeshSurface>();
    EXPECT_TRUE(surface && surface->navMesh());
    if (!surface || !surface->navMesh()) return {};
    return {surface->loadedFromCache(), surface->navMesh()->tileData()};
}

TEST(KeptNavigation, SecondLaunchLoadsTheMeshTheFirstBaked) {
    const fs::path folder = fs::temp_directory_path() / ("kept-navigation-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    const Launch first = LaunchInto(folder, kPlaySceneLarge);
    const Launch small = LaunchInto(folder, kPlaySceneSmall);
    const Launch second = LaunchInto(folder, kPlaySceneLarge);
    fs::remove_all(folder);

    EXPECT_FALSE(first.loaded);
    EXPECT_FALSE(small.loaded);  // the other city's mesh did not stand in for its own
    EXPECT_TRUE(second.loaded);
    EXPECT_FALSE(first.tile.empty());
    EXPECT_EQ(second.tile, first.tile);
    EXPECT_NE(small.tile, first.tile);
}

}  // namespace
}  // namespace game
