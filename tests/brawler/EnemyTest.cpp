// Brawler enemies and the arena: health, waypoints, blows between enemies, the gate count,
// sending enemies out and the level build from the level list.
#include <functional>
#include <map>
#include <utility>

#include <fmt/format.h>

#include "BrawlerFixture.h"
#include "arena/playerFollower.h"
#include "brawler/EnemyAttack.h"
#include "brawler/EnemyDoor.h"
#include "brawler/EnvironmntScript.h"
#include "brawler/ModelAnimation.h"
#include "brawler/PlayerAttack.h"
#include "platform/ClassInfo.h"
#include "platform/Log.h"
#include "round/LevelManager.h"

namespace game::testing {
namespace {

using platform::Vec3;

class EnemyTest : public BrawlerFixture {};

// Runs its task once, in the next frame's updates, where a blow from the game would land.
class InFrame : public platform::Behaviour {
    PLATFORM_CLASS(InFrame)
public:
    std::function<void()> task;
    void OnUpdate() override {
        // The task is taken out before it is called, so the next frame finds it empty, and a task
        // could set a new one without losing it.
        if (auto t = std::exchange(task, nullptr)) t();
    }
};

const platform::ClassInfo& InFrame::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<InFrame>("InFrame", &platform::Behaviour::StaticClass()).Build();
    return info;
}

TEST_F(EnemyTest, StartingHealthGrowsWithHeight) {
    MakeGameplay();
    struct Case {
        float scale;
        int health;
    };
    // The expected values lie on 50 + 20 × scale, cut to a whole number: scale 1.5 gives 80, and
    // 1.26 gives 75.2, stored as 75.
    const Case cases[] = {{1.f, 70}, {1.5f, 80}, {2.f, 90}, {1.26f, 75}};
    std::vector<EnemyScript*> enemies;
    for (const Case& c : cases) enemies.push_back(&MakeEnemy("Enemy", {0, 0, 0}, c.scale));
    // Health is worked out in the first frame, not when the component is added, so it must be read
    // after this step.
    Step();
    for (std::size_t k = 0; k < enemies.size(); ++k)
        EXPECT_EQ(enemies[k]->EnemyHelath, cases[k].health) << cases[k].scale;
    EXPECT_EQ(Gameplay::i->Enemies.size(), enemies.size());
}

TEST_F(EnemyTest, WaypointDrawsLeaveOutTheLastAndCopeWithFewPoints) {
    struct Case {
        int points;
        int expected;  // the index every draw lands on; -1 for none
    };
    // With two points the last is left out, so index 0 is the one choice. A single point is still
    // used although it is also the last, and with no points the destination must be null.
    for (const Case c : {Case{2, 0}, Case{1, 0}, Case{0, -1}}) {
        SCOPED_TRACE(c.points);
        // Each case gets its own engine, so waypoints and enemies from the case before cannot
        // affect the draws.
        platform::Engine engine(11);
        InstallTestContext(engine);
        auto* g = engine.CreateObject("Managers").AddComponent<Gameplay>();
        for (int k = 0; k < c.points; ++k) g->wayPoints.emplace_back(&engine.CreateObject(fmt::format("W{}", k)));
        auto* e = engine.CreateObject("Enemy").AddComponent<EnemyScript>();
        engine.Frame(kFrame);
        // One draw could land on the right point by luck; twenty in a row make a stray pick of the
        // last point show up.
        for (int draw = 0; draw < 20; ++draw) {
            e->moveRandomly();
            platform::SceneObject* want = c.expected < 0 ? nullptr
                                                         : g->wayPoints[static_cast<std::size_t>(c.expected)].get();
            ASSERT_EQ(e->destinationWayPoint.get(), want);
        }
    }
}

TEST_F(EnemyTest, AnEnemysBlowHurtsAnotherEnemyAndIsNotThePlayers) {
    MakeGameplay();
    EnemyScript& a = MakeEnemy("A", {0, 0, 0});
    EnemyScript& b = MakeEnemy("B", {0, 0, 2});
    a.EnemyPowerForOtherEnemies = 8;
    // B stands 2 units ahead of A, so a ray of 3 reaches it.
    a.RayLength = 3.f;
    Step(2);
    // Set to true first, so the check below proves that A's blow clears the flag and did not just
    // find it false.
    b.lastHitByplayer = true;
    const int before = b.EnemyHelath;
    a.AttackPlayer();
    EXPECT_EQ(b.EnemyHelath, before - 8);
    EXPECT_FALSE(b.lastHitByplayer);

    a.EnemyDead = true;  // a dead enemy deals no blows
    a.AttackPlayer();
    EXPECT_EQ(b.EnemyHelath, before - 8);
}

TEST_F(EnemyTest, DeathsSendAtLeastOneEnemyAndReportOnce) {
    Gameplay& g = MakeGameplay();
    g.autoSendEnemy = true;
    // Zero is the edge case here: a death must still send one enemy. Second goes into chase mode
    // and Third does not, which also shows that no more than one is sent.
    g.numberOfEnemiesToSend = 0;
    EnemyScript& first = MakeEnemy("First", {0, 0, 0});
    EnemyScript& second = MakeEnemy("Second", {5, 0, 0});
    EnemyScript& third = MakeEnemy("Third", {10, 0, 0});
    int reports = 0;
    // Counts the reports; the second lethal blow lands on an enemy that is already dead and must
    // not raise the count to 2.
    first.onDead.AddListener([&](EnemyScript&) { ++reports; });
    Step();
    // Two lethal blows in one frame: the body goes only at the frame's end, so both land on it.
    engine_.CreateObject("Blows").AddComponent<InFrame>()->task = [&first] {
        first.EnemyGotHit(1000, true);
        first.EnemyGotHit(1000, true);
    };
    Step();
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(second.chaseMode);
    EXPECT_FALSE(third.chaseMode);
    // Looked up by name because the object behind first is gone after this frame, and the
    // reference must not be used again.
    EXPECT_EQ(engine_.Find("First"), nullptr);
    // Three enemies were made and the dead one has left the list, which leaves two.
    EXPECT_EQ(g.Enemies.size(), 2u);
}

TEST_F(EnemyTest, TheGateClosesWhenTheLastLivingEnemyPassesAndTheyAreThenInTheZone) {
    Gameplay& g = MakeGameplay();
    auto& door = engine_.CreateObject("2Door");
    door.transform().setPosition({0, EnemyDoor::kOpenHeight, 0});
    door.AddComponent<platform::BoxCollider>(Vec3(0), Vec3(4, 4, 1))->setIsTrigger(true);
    g.enemyDoor = door.AddComponent<EnemyDoor>();
    EnemyScript& a = MakeEnemy("A", {0, 0, 5});
    EnemyScript& b = MakeEnemy("B", {2, 0, 5});
    Step();
    // The passage is reported by hand, so neither enemy has to move. With two living enemies the
    // first report leaves the gate open and the second closes it.
    g.EnemyEnteredio();
    EXPECT_TRUE(door.GetComponent<platform::BoxCollider>()->enabled());
    g.EnemyEnteredio();
    EXPECT_FALSE(door.GetComponent<platform::BoxCollider>()->enabled());
    // The zone flag is set a short while after the gate closes. The checks fall after 3 frames
    // (0.05 s) and 7 frames (about 0.117 s), so the delay has to end between them.
    StepSeconds(0.05);
    EXPECT_FALSE(a.inIOZone);
    StepSeconds(0.06);
    EXPECT_TRUE(a.inIOZone && b.inIOZone);
    // Brings the total to a little over half a second, by which time the door must have come down
    // to its closed height.
    StepSeconds(0.4);
    EXPECT_NEAR(door.transform().position().y, EnemyDoor::kClosedHeight, 1e-4f);
}

TEST_F(EnemyTest, TheGateCountsAnEnemyWalkingThroughIt) {
    Gameplay& g = MakeGameplay();
    auto& door = engine_.CreateObject("2Door");
    door.AddComponent<platform::BoxCollider>(Vec3(0), Vec3(4, 4, 1))->setIsTrigger(true);
    g.enemyDoor = door.AddComponent<EnemyDoor>();
    EnemyScript& a = MakeEnemy("A", {0, 0, 5});
    // B stays far to the side, so A is not the last enemy the gate waits for and the gate does not
    // close during the walk.
    MakeEnemy("B", {20, 0, 5});
    Step();
    // Walks A through the trigger, which is one unit deep around z = 0, with a frame at each stop.
    // Entering must count once, however many frames the overlap lasts.
    for (float z : {3.f, 1.f, 0.f, -1.f, -3.f}) {
        a.transform().setPosition({0, 0, z});
        Step();
    }
    EXPECT_EQ(g.enemyEntered, 1);
}

TEST_F(EnemyTest, TheAttackClipLandsOneBlowPerCycleAtItsHitMoment) {
    MakeGameplay();
    Player& p = MakePlayer();
    // The aim points at z = 2 lie inside this enemy's capsule, whose front is at z = 1.7, so the
    // monster has a target from the start.
    EnemyScript& e = MakeEnemy("Enemy", {0, 0, 2.2f});
    auto& model = p.MonsterStage[0]->object();
    auto* animator = model.GetComponent<platform::Animator>();
    animator->AddState(0, {"Idle", 1.f, true});
    animator->AddState(0, {"Attack", 0.6f, true});
    // The two transitions follow the same bool: true leads from Idle to Attack and false leads
    // back. Attack loops, so it keeps swinging while the bool stays true.
    animator->AddBoolTransition(0, "Idle", "Attack", "Attack", true);
    animator->AddBoolTransition(0, "Attack", "Idle", "Attack", false);
    model.AddComponent<PlayerAttack>()->player = &p;
    auto* clip = model.AddComponent<ModelAnimation>();
    clip->animator = animator;
    // A fraction of the clip: 0.5 of 0.6 s puts the blow 0.3 s into each cycle, so blows fall
    // about 0.3 s and 0.9 s after the swing starts. The checks below come at about 0.25, 0.35 and
    // 0.95 s.
    clip->hitMoment = 0.5f;
    Step(2);
    const int start = e.EnemyHelath;
    StepSeconds(0.25);  // the monster sees the enemy and swings; the blow is not in yet
    EXPECT_EQ(clip->hitsFired(), 0);
    StepSeconds(0.1);
    EXPECT_EQ(clip->hitsFired(), 1);
    EXPECT_EQ(e.EnemyHelath, start - p.PlayerPower);
    StepSeconds(0.6);
    EXPECT_EQ(clip->hitsFired(), 2);
}

// --- the level build ---------------------------------------------------------------------------

class LevelBuildTest : public BrawlerFixture {
protected:
    // Sets up two levels: the first has a new item with its own environment, the second has none
    // and falls back to the list's Meadow.
    void SetUp() override {
        list_ = std::make_shared<LevelManager>();
        list_->Environment = "Meadow";
        level water;
        water.EnemyAndCollectables = "WaterLevel";
        // The level keeps a pointer to desert_, so the environment name filled in at the end of
        // this function is still seen through it.
        water.NewItem = &desert_;
        list_->Levels.push_back(water);
        level air;
        air.EnemyAndCollectables = "AirLevel";
        list_->Levels.push_back(air);
        desert_.Enviornment = "Desert";
    }
    // Makes a prefab that builds one empty object with the given name, so tests can find out what
    // was built by looking for names. An element of 0 or more adds an EnvironmntScript carrying
    // it; -1 leaves it out. Name and element are captured by copy because the prefab outlives this
    // call.
    platform::Prefab Named(const std::string& name, int element = -1) {
        return {name, [name, element](platform::Engine& e, platform::SceneObject* parent) -> platform::SceneObject& {
                    auto& o = e.CreateObject(name, parent);
                    if (element >= 0)
                        o.AddComponent<EnvironmntScript>()->ElementType = static_cast<Player::ElementType>(element);
                    return o;
                }};
    }
    Gameplay& MakeArena() {
        Gameplay& g = MakeGameplay();
        g.levelM = list_;
        auto& rig = engine_.CreateObject("Rig");
        // An unusual position on purpose: the monster must appear exactly here, and a spawn at the
        // origin would fail the test.
        rig.transform().setPosition({1, 0, -30});
        g.PlayerFollower = rig.AddComponent<playerFollower>();
        g.FirePlayer = Named("FireMonster");
        g.IcePlayer = Named("WaterMonster");
        g.EarthPlayer = Named("EarthMonster");
        g.AirPlayer = Named("AirMonster");
        templates_ = {{"WaterLevel", Named("WaterLevel", 1)},
                      {"AirLevel", Named("AirLevel", 3)},
                      {"Meadow", Named("Meadow")},
                      {"Desert", Named("Desert")}};
        // Hands out pointers into templates_, which stay valid because map entries do not move. A
        // name that is not there gives null.
        g.findTemplate = [this](const std::string& n) -> const platform::Prefab* {
            auto it = templates_.find(n);
            return it == templates_.end() ? nullptr : &it->second;
        };
        return g;
    }
    std::shared_ptr<LevelManager> list_;
    newUnlockedItem desert_;
    std::map<std::string, platform::Prefab> templates_;
};

TEST_F(LevelBuildTest, TheLevelsElementPicksTheMonsterAndTheNewItemStaysWithItsLevel) {
    Gameplay& g = MakeArena();
    // CurrentLevel is static and outlives each test, so it is set before every build and never
    // assumed to be zero.
    Gameplay::CurrentLevel = 0;
    g.SetupLevel();
    EXPECT_NE(engine_.Find("WaterMonster"), nullptr);
    EXPECT_NE(engine_.Find("Desert"), nullptr);
    EXPECT_EQ(g.PlayerFollower->Player.get(), engine_.Find("WaterMonster"));
    EXPECT_EQ(engine_.Find("WaterMonster")->transform().position(), Vec3(1, 0, -30));
    // The build used Desert for this level, but it must not write that name into the shared list,
    // or the next level would get Desert as well.
    EXPECT_EQ(list_->Environment, "Meadow") << "the shared level list keeps its own environment";

    Gameplay::CurrentLevel = 1;
    g.SetupLevel();
    EXPECT_NE(engine_.Find("AirMonster"), nullptr);
    EXPECT_NE(engine_.Find("Meadow"), nullptr);
}

TEST_F(LevelBuildTest, ALevelIndexOutsideTheListIsClampedAndSaidSo) {
    Gameplay& g = MakeArena();
    // Created before the build, so that the message about the index is caught.
    platform::log::Capture log;
    Gameplay::CurrentLevel = 7;
    g.SetupLevel();
    EXPECT_NE(engine_.Find("AirMonster"), nullptr);
    EXPECT_TRUE(log.Contains("level 7 is outside the level list of 2"));
    // Below the range the index becomes 0, the water level; 7 above became 1, the last of the two.
    Gameplay::CurrentLevel = -3;
    g.SetupLevel();
    EXPECT_NE(engine_.Find("WaterMonster"), nullptr);
}

}  // namespace
}  // namespace game::testing
