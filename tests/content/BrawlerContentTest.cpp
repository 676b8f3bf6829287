// brawler.json: what the shipped file holds, and how a damaged one is turned away.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

#include <nlohmann/json.hpp>

#include "content/ContentLoader.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

TEST(BrawlerContent, ShippedContentHoldsAPlayableModeForEveryLevel) {
    ContentResult r = LoadContent(SLIME_ASSET_DIR);
    // Has to stop the test on failure, because the content is read through r.content right after.
    ASSERT_TRUE(r.ok()) << r.error;
    const BrawlerContent& b = r.content->brawler;
    EXPECT_EQ(b.monsters.size(), 4u);
    // Four monsters alone could include a repeated element; asking for each of the four proves
    // that none is left out.
    for (int e = 0; e < 4; ++e) EXPECT_NE(b.Monster(static_cast<BrawlerElement>(e)), nullptr) << e;
    EXPECT_GE(b.stages.size(), 3u);
    bool everyElementHasALevel[4] = {};
    for (const auto& level : b.levels) {
        everyElementHasALevel[static_cast<int>(level.element)] = true;
        // A level must lay out at least as many orbs as it takes to reach the last stage, or the
        // player could never get there.
        EXPECT_GE(level.trailOrbs, b.OrbsToLastStage()) << level.name;
        EXPECT_FALSE(level.enemies.empty()) << level.name;
    }
    for (bool has : everyElementHasALevel) EXPECT_TRUE(has);
    // Ties the two files together: each entry of the level list must name a level that the brawler
    // content has.
    for (const auto& l : r.content->levels.Levels)
        EXPECT_NE(BrawlerContent::Named(b.levels, l.EnemyAndCollectables), nullptr);
}

TEST(BrawlerContent, OrbsToTheLastStageCountTheBarRestartingAtOne) {
    BrawlerContent b;
    b.player.evolutionPoint = 3;
    b.player.IncreaseEvolutionPoint = 2;
    b.stages.resize(3);
    // Three stages need two evolutions. The first takes 3 orbs; the bar then restarts at 1 with a
    // requirement of 5, so the second takes 4 more, 7 in all.
    EXPECT_EQ(b.OrbsToLastStage(), 3 + (5 - 1));
    b.stages.resize(2);
    EXPECT_EQ(b.OrbsToLastStage(), 3);
}

// One way to spoil the shipped content: apply edits the two parsed files in place, and expected is
// a part of the error text that loading must then give.
struct Damage {
    const char* name;
    std::function<void(json& brawler, json& levels)> apply;
    const char* expected;
};

// The edits address the shipped files by index and key, so reordering entries there can break a
// case. The json [] operator adds a missing key without complaint, which the misspelt tunable
// relies on.
const Damage kDamage[] = {
    {"unknown element", [](json& b, json&) { b["levels"][0]["element"] = "Lava"; },
     "brawler.json: levels[0].element: expected one of Fire, Water, Earth, Air"},
    {"unwinnable level", [](json& b, json&) { b["levels"][2]["trailOrbs"] = 3; },
     "brawler.json: levels[2].trailOrbs: expected a whole number from 9"},
    {"two fire monsters", [](json& b, json&) { b["monsters"][1]["element"] = "Fire"; },
     "brawler.json: monsters[1].element: expected an element no other monster has"},
    {"unknown mesh", [](json& b, json&) { b["enemyKinds"][0]["mesh"] = "Dragon"; },
     "brawler.json: enemyKinds[0].mesh: expected a mesh kind"},
    {"unknown enemy kind", [](json& b, json&) { b["levels"][0]["enemies"][0]["kind"] = "Ghost"; },
     "brawler.json: levels[0].enemies[0].kind: expected the name of an entry of enemyKinds"},
    {"waypoint outside",
     [](json& b, json&) {
         b["arena"]["wayPoints"][0] = json::array({0, 0, -10});
     },
     "brawler.json: arena.wayPoints[0]: expected points on the fighting ground"},
    {"misspelt tunable", [](json& b, json&) { b["Player"]["helth"] = 3; }, "brawler.json: Player"},
    {"level list names missing content", [](json&, json& l) { l["levels"][1]["EnemyAndCollectables"] = "Nowhere"; },
     "levels[1] in levels.json names the brawler content \"Nowhere\""},
    {"new item names a missing monster", [](json&, json& l) { l["newItems"][0]["Player"] = "BrawlerPlayerLava"; },
     "names the player \"BrawlerPlayerLava\", which is not one of monsters"},
};

class BrawlerContentDamaged : public ::testing::TestWithParam<Damage> {};

// Copies the shipped json files to a temporary folder, spoils them there and loads the copy, so
// the real assets are never written to.
TEST_P(BrawlerContentDamaged, IsTurnedAwayNamingFileAndField) {
    std::random_device rd;
    // The random suffix keeps test processes that run side by side out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("brawler_content_" + std::to_string(rd()));
    fs::create_directories(dir);
    for (const auto& entry : fs::directory_iterator(SLIME_ASSET_DIR))
        if (entry.path().extension() == ".json") fs::copy_file(entry.path(), dir / entry.path().filename());
    auto read = [&](const char* f) {
        std::ifstream in(dir / f);
        return json::parse(in);
    };
    json brawler = read("brawler.json"), levels = read("levels.json");
    GetParam().apply(brawler, levels);
    // The unnamed stream closes at the end of the statement, so the file is fully written before
    // it is loaded.
    std::ofstream(dir / "brawler.json", std::ios::trunc) << brawler.dump(2);
    std::ofstream(dir / "levels.json", std::ios::trunc) << levels.dump(2);
    const ContentResult r = LoadContent(dir.string());
    std::error_code ec;
    // Cleans up before the checks, since a failed ASSERT leaves the function at once. With the
    // error code a failed removal does not throw.
    fs::remove_all(dir, ec);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error.find(GetParam().expected), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(BrawlerContent, BrawlerContentDamaged, ::testing::ValuesIn(kDamage),
                         [](const ::testing::TestParamInfo<Damage>& test) {
                             std::string n;
                             // Test names may hold just letters, digits and underscores, so
                             // "unknown element" becomes unknown_element. The cast is needed
                             // because isalnum is undefined for negative char values.
                             for (char c : std::string(test.param.name))
                                 n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return n;
                         });

}  // namespace
}  // namespace game
