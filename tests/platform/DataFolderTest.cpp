#include "platform/DataFolder.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "content/ContentLoader.h"

namespace fs = std::filesystem;

namespace {

// The test program sits in the build folder beside the game, so it finds the same data.
TEST(DataFolder, ProgramDataIsFoundBesideTheExecutable) {
    EXPECT_EQ(fs::path(platform::ExecutableFolder()), fs::path(SLIME_GAME_BINARY).parent_path());
    EXPECT_TRUE(fs::equivalent(game::DefaultSoundDir(), SLIME_SOUND_DIR));
    EXPECT_TRUE(fs::equivalent(game::DefaultAssetDir(), SLIME_ASSET_DIR));
    EXPECT_TRUE(game::LoadContent(game::DefaultAssetDir()).ok());
    EXPECT_EQ(platform::FindDataFolder("no-such-folder", "no-such-app"), "");
}

}  // namespace
