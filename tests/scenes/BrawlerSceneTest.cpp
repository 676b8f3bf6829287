// The brawler scene as it ships: the level that Gameplay builds at the start, and the
// shipped scenes' freedom from test stands.
#include <set>

#include "game/GameFixture.h"
#include "brawler/EnemyScript.h"
#include "brawler/EnvironmntScript.h"
#include "brawler/Gameplay.h"
#include "brawler/Player.h"
#include "brawler/elementScript.h"
#include "dressing/Test.h"
#include "core/SaveKeys.h"
#include "platform/render/Animator.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Slider.h"

namespace game::testing {
namespace {

// Loads the shipped scenes and inspects the objects found after a frame or two, without playing a
// round. The first test saves a level before loading, because the scene picks its element from it,
// and then reads the level through Gameplay::i and engine lookups. The second instantiates the
// four monster prefabs and compares their stages by the part names that Parts() collects.
class BrawlerSceneTest : public GameFixture {};

// What a stage model is made of, as a set of part names.
std::set<std::string> Parts(const platform::SceneObject& stage) {
    std::set<std::string> parts;
    const platform::SceneObject* body = stage.FindChild("Body");
    // A stage without a Body gives an empty set, so two such stages count as the same model.
    if (body)
        for (const auto& child : body->children()) parts.insert(child->name());
    return parts;
}

TEST_F(BrawlerSceneTest, TheSceneStartsAsAPlayableLevelOfTheSavedLevelsElement) {
    // Levels count from 0, so 1 is the second one.
    Write(prefs(), SaveKeys::CurrentLevel, 1);  // the second level is a water level
    Load(kBrawlerScene);
    StepFrames(2);
    auto* player = engine().FindObjectOfType<Player>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->MonsterType, Player::ElementType::Water);
    EXPECT_EQ(Gameplay::i->_player.get(), player);
    auto* marker = engine().FindObjectOfType<EnvironmntScript>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->ElementType, Player::ElementType::Water);

    std::set<int> elements;
    bool neutral = false;
    for (auto* orb : engine().FindObjectsOfType<elementScript>()) {
        // Neutral orbs are kept out of the set, so the four elements counted below all come from
        // real element orbs.
        if (orb->notElement)
            neutral = true;
        else
            elements.insert(static_cast<int>(orb->elementType));
    }
    EXPECT_EQ(elements.size(), 4u);
    EXPECT_TRUE(neutral);
    EXPECT_FALSE(engine().FindObjectsWithTag("Obs").empty());
    auto crates = engine().FindObjectsWithTag("Breakable");
    // Stops the test here when there are no crates, since the next line reads the first one.
    ASSERT_FALSE(crates.empty());
    EXPECT_GT(crates[0]->childCount(), 0);
    EXPECT_NE(engine().Find("1Door")->GetComponent<platform::TweenAnimation>(), nullptr);
    EXPECT_TRUE(Gameplay::i->enemyDoor);
    EXPECT_GE(Gameplay::i->wayPoints.size(), 2u);
    EXPECT_GE(Gameplay::i->Enemies.size(), 2u);
    for (auto& e : Gameplay::i->Enemies) EXPECT_FALSE(e->chaseMode) << "enemies wait until the gate opens";
    EXPECT_FALSE(player->PlayerHealthBar->object().activeSelf());
}

TEST_F(BrawlerSceneTest, EachMonsterHasDistinctStageModelsAndTheFourDiffer) {
    Load(kBrawlerScene);
    StepFrames(1);
    Gameplay* g = Gameplay::i;
    ASSERT_NE(g, nullptr);
    for (const platform::Prefab* prefab : {&g->FirePlayer, &g->IcePlayer, &g->EarthPlayer, &g->AirPlayer}) {
        ASSERT_TRUE(*prefab);
        auto& monster = engine().Instantiate(*prefab);
        auto* p = monster.GetComponent<Player>();
        ASSERT_GE(p->MonsterStage.size(), 3u);
        // A set of sets drops equal models: three stages of which two share the same parts would
        // leave 2 entries, not 3, and fail the size check.
        std::set<std::set<std::string>> stages;
        for (auto& stage : p->MonsterStage) stages.insert(Parts(stage->object()));
        EXPECT_EQ(stages.size(), p->MonsterStage.size()) << prefab->name << ": every stage is its own model";
        StepFrames(1);
    }
    // The monsters made above stay in the scene, so counting distinct types over all players shows
    // that the four prefabs differ; a type met twice adds nothing.
    std::set<int> types;
    for (auto* p : engine().FindObjectsOfType<Player>(true)) types.insert(static_cast<int>(p->MonsterType));
    EXPECT_EQ(types.size(), 4u);
}

TEST_F(BrawlerSceneTest, NoShippedSceneCarriesTheResultTestStand) {
    for (int scene : {kHomeScene, kPlaySceneSmall, kPlaySceneLarge, kBrawlerScene}) {
        Load(scene);
        // Lets objects that are built in the first frames appear before the search.
        StepFrames(2);
        EXPECT_TRUE(engine().FindObjectsOfType<Test>(true).empty()) << scene;
    }
}

}  // namespace
}  // namespace game::testing
