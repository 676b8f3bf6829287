// The brawler monster: evolution, the gate, contacts, blows, kills, death and steering.
#include <cmath>

#include "BrawlerFixture.h"
#include "arena/playerFollower.h"
#include "brawler/PlayerController.h"
#include "brawler/elementScript.h"
#include "platform/Log.h"
#include "platform/physics/SphereCollider.h"
#include "platform/tween/Tween.h"
#include "platform/BuildFlags.h"

namespace game::testing {
namespace {

using platform::Vec3;

class PlayerTest : public BrawlerFixture {};

// True when the given stage is active and the others are not. It reads each object's own flag, so
// the state of the parent plays no part.
bool OnlyStageActive(Player& p, int stage) {
    for (std::size_t k = 0; k < p.MonsterStage.size(); ++k)
        if (p.MonsterStage[k]->object().activeSelf() != (static_cast<int>(k) == stage)) return false;
    return true;
}

TEST_F(PlayerTest, EvolutionRestartsTheBarAtOneAndRaisesTheNextRequirement) {
    Player& p = MakePlayer(3, 3, 2);
    // The first frame switches the stage models, leaving just stage 0 on; before it the models are
    // as the fixture made them.
    Step();
    ASSERT_TRUE(OnlyStageActive(p, 0));
    for (int k = 0; k < 2; ++k) p.Collect();
    EXPECT_EQ(p.MonsterLevel, 0);
    p.Collect();  // the third orb fills the bar
    EXPECT_EQ(p.MonsterLevel, 1);
    EXPECT_EQ(p.collectedPoints, 1);
    EXPECT_EQ(p.evolutionPoint, 3 + 2);
    EXPECT_TRUE(OnlyStageActive(p, 1));
    for (int k = 0; k < 3; ++k) p.Collect();  // 1 + 3 = 4, one short of 5
    EXPECT_EQ(p.MonsterLevel, 1);
    // The fourth orb since the evolution makes 1 + 4 = 5, which meets the raised requirement.
    p.Collect();
    EXPECT_EQ(p.MonsterLevel, 2);
    EXPECT_TRUE(OnlyStageActive(p, 2));
}

TEST_F(PlayerTest, TheGateOpensOnceAndLaterOrbsOnlyPunch) {
    // The player is never handed this door. It picks the gate up by itself in the first frame, so
    // the door has to exist before Step.
    auto& door = engine_.CreateObject("1Door");
    auto* gate = door.AddComponent<platform::TweenAnimation>();
    gate->endValue = Vec3(0, -3, 0);
    Player& p = MakePlayer(2, 2, 0);
    Step();
    ASSERT_EQ(p.gateOpen.get(), gate);
    p.Collect();
    p.Collect();  // the last stage: the gate opens
    EXPECT_EQ(gate->playCount(), 1);
    // The reference is dropped once the gate has opened, and the orbs that follow find nothing to
    // play again.
    EXPECT_FALSE(p.gateOpen);
    for (int k = 0; k < 3; ++k) p.Collect();
    EXPECT_EQ(gate->playCount(), 1);
    EXPECT_EQ(p.MonsterLevel, 1);
    EXPECT_TRUE(platform::tween::IsTweening(Player::kModelPunchId));
}

TEST_F(PlayerTest, ContactsHurtByTheirKind) {
    struct Case {
        const char* what;
        const char* tag;
        int orbElement;  // -1 neutral orb, -2 no orb
        int health;      // after the contact
        int collected;
        bool orbGone;
    };
    const Case cases[] = {
        {"obstacle", "Obs", -2, 95, 0, false},
        {"wrong orb", "Elements", 1, 100, 0, true},
        {"own orb", "Elements", 0, 100, 1, true},
        {"neutral orb", "Elements", -1, 100, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::Engine engine(3);
        auto& root = engine.CreateObject("Player");
        auto* p = root.AddComponent<Player>();
        // A bare Player without stage models, so evolutionPoint is set to 5 to keep the single orb
        // of a case from triggering an evolution.
        p->health = 100;
        p->evolutionPoint = 5;
        auto& thing = engine.CreateObject("Thing");
        thing.setTag(c.tag);
        auto* collider = thing.AddComponent<platform::SphereCollider>(Vec3(0), 0.5f);
        collider->setIsTrigger(true);
        if (c.orbElement != -2) {
            auto* orb = thing.AddComponent<elementScript>();
            orb->notElement = c.orbElement == -1;
            // A neutral orb has -1 raised to 0, the same element as the monster's own orb. It
            // still must not count as collected, so notElement has to win over the element.
            orb->elementType = static_cast<Player::ElementType>(std::max(0, c.orbElement));
        }
        engine.Frame(kFrame);
        // This player has no collider, so the contact is delivered by hand.
        p->OnTriggerBegin(*collider);
        // A touched orb is removed as the frame runs, so another frame is needed before looking
        // for it by name.
        engine.Frame(kFrame);
        EXPECT_EQ(p->health, c.health);
        EXPECT_EQ(p->collectedPoints, c.collected);
        EXPECT_EQ(engine.Find("Thing") == nullptr, c.orbGone);
    }
}

TEST_F(PlayerTest, AnObstacleCostsFiveEachTimeTheMonsterWalksIntoIt) {
    Player& p = MakePlayer();
    p.health = 100;
    auto& spikes = engine_.CreateObject("Spikes");
    spikes.setTag("Obs");
    spikes.transform().setPosition({0, 0, 3});
    spikes.AddComponent<platform::BoxCollider>(Vec3(0, 0.5f, 0), Vec3(2, 1, 1))->setIsTrigger(true);
    Step();
    // In, out and in again makes two entries, so health drops from 100 to 90. Three frames at each
    // stop show that staying inside costs nothing more.
    for (float z : {3.f, -3.f, 3.f}) {
        p.transform().setPosition({0, 0, z});
        Step(3);
    }
    EXPECT_EQ(p.health, 90);
}

TEST_F(PlayerTest, ZeroHealthKillsOnlyOnceTheHealthBarIsShown) {
    Player& p = MakePlayer();
    p.health = 10;
    Step();
    // The first frame hides the health bar, and while it is hidden the monster cannot die.
    ASSERT_FALSE(p.PlayerHealthBar->object().activeSelf());
    p.GotHit(25);
    Step(5);
    // Health is not held at zero: 10 - 25 stays at -15.
    EXPECT_EQ(p.health, -15);
    EXPECT_FALSE(p.isDead);

    p.PlayerHealthBar->object().SetActive(true);
    Step();
    EXPECT_TRUE(p.isDead);
    EXPECT_FLOAT_EQ(engine_.time().timeScale, 0.5f);
    // Once dead the monster loses its Player tag, so a search by that tag no longer finds it.
    EXPECT_EQ(p.object().tag(), "Untagged");
    // One second of real time later the game runs at full speed again.
    for (int k = 0; k < 62; ++k) engine_.Frame(kFrame);
    // The 62 frames add up to about 1.03 s, just past the one second of slow motion.
    EXPECT_FLOAT_EQ(engine_.time().timeScale, 1.f);
}

TEST_F(PlayerTest, LeavingDuringTheDeathSlowDownRestoresTheTimeScale) {
    Player& p = MakePlayer();
    Step();
    p.PlayerHealthBar->object().SetActive(true);
    p.health = 0;
    Step();
    ASSERT_FLOAT_EQ(engine_.time().timeScale, 0.5f);
    engine_.Destroy(&p.object());  // as when the scene unloads
    Step();
    // The slowed time scale belongs to the engine and not to the player, so it would stay at one
    // half if the player left without putting it back.
    EXPECT_FLOAT_EQ(engine_.time().timeScale, 1.f);
}

TEST_F(PlayerTest, ABlowHitsTheEnemyInFrontWithThePlayersPower) {
    MakeGameplay();
    Player& p = MakePlayer();
    p.PlayerPower = 12;
    EnemyScript& e = MakeEnemy("Enemy", {0, 0, 2.2f});
    Step(2);
    // Read after the first frames, because an enemy works out its starting health there.
    const int before = e.EnemyHelath;
    ASSERT_TRUE(p.checkforEnemy());
    p.AttackEnemy();
    EXPECT_EQ(e.EnemyHelath, before - 12);
    EXPECT_TRUE(e.lastHitByplayer);
}

TEST_F(PlayerTest, BreakablesShatterOnlyWhileBreakingIsAllowedAndTheirDebrisHomesIn) {
    Player& p = MakePlayer();
    auto& crate = MakeCrate();
    Step(2);
    // Breaking is not allowed yet: the punch effect plays, but the crate keeps its collider and
    // the pieces stay hidden.
    p.AttackEnemy();
    EXPECT_FALSE(crate.child(0)->activeSelf());
    EXPECT_TRUE(crate.GetComponent<platform::BoxCollider>()->enabled());
    EXPECT_TRUE(p.PunchEffect->isPlaying());

    // The B key allows breaking in a development build only.
    engine_.input().SetKey("B", true);
    Step();
    // Compared with the build flag and not with true, so the test holds in both kinds of build.
    EXPECT_EQ(p.allowTobreak, platform::kDevelopmentBuild);
    engine_.input().SetKey("B", false);
    Step();
    ASSERT_FALSE(p.allowTobreak);

    // Set directly so that the rest runs in any build. The attack follows with no frame between,
    // since a frame with the key up leaves the flag false.
    p.allowTobreak = true;  // as while the key is held
    p.AttackEnemy();
    EXPECT_TRUE(crate.child(0)->activeSelf());
    EXPECT_FALSE(crate.GetComponent<platform::BoxCollider>()->enabled());
    // The crate object itself stays active and just its own renderer and collider go off;
    // switching the whole object off would hide the pieces, which are its children.
    EXPECT_FALSE(crate.GetComponent<platform::MeshRenderer>()->enabled());
    auto* piece = crate.child(0)->GetComponent<Debri>();
    // A piece becomes collectable somewhere between 0.6 and 0.8 s after the break, and by then it
    // has the player as its target.
    StepSeconds(0.6);
    EXPECT_FALSE(piece->piclable);
    StepSeconds(0.2);
    EXPECT_TRUE(piece->piclable);
    EXPECT_FLOAT_EQ(piece->smoothness, 20.f);
    EXPECT_EQ(piece->Target.get(), &p.object());
}

TEST_F(PlayerTest, KillsGrowTheMonsterUpToItsLimitAndAlwaysAddPower) {
    Player& p = MakePlayer();
    // The limit is compared with the size before growing, so the last growth may pass it: 1.15 is
    // below 1.2 and still grows to 1.3, after which growth stops.
    p.MaximumScaleLimit = 1.2f;
    p.WholePlayerGrowValue = 0.15f;
    p.PlayerPower = 10;
    Step();
    p.PlayerKilledEnemy();
    StepSeconds(0.4);
    EXPECT_NEAR(p.transform().localScale().x, 1.15f, 1e-4f);
    p.PlayerKilledEnemy();  // a kill replaces a running growth rather than stacking it
    // Both kills come before the first growth has moved, so the scale ends at 1.15 + 0.15 = 1.3
    // and not at 1.45.
    p.PlayerKilledEnemy();
    StepSeconds(0.4);
    EXPECT_NEAR(p.transform().localScale().x, 1.3f, 1e-4f);
    p.PlayerKilledEnemy();  // past the limit: no growth, power still
    StepSeconds(0.4);
    EXPECT_NEAR(p.transform().localScale().x, 1.3f, 1e-4f);
    // Four kills took power from 10 to 30, so each one added 5, including the two that brought no
    // extra size.
    EXPECT_EQ(p.PlayerPower, 30);
}

TEST_F(PlayerTest, TurnsAndCameraSettleAlikeAtThirtyAndAHundredFortyFourFramesASecond) {
    // Plays the same sixth of a second at the given frame rate in a fresh engine and returns the
    // turn angle and the camera offset, so the two runs differ in nothing but their step length.
    auto run = [](float fps) {
        platform::Engine engine(1);
        InstallTestContext(engine);
        auto& o = engine.CreateObject("Managers");
        auto* g = o.AddComponent<Gameplay>();
        auto& rig = engine.CreateObject("Rig");
        g->PlayerFollower = rig.AddComponent<playerFollower>();
        auto& root = engine.CreateObject("Player");
        auto* p = root.AddComponent<Player>();
        p->RotationSpeed = 1.f;  // degrees per 1/60 s
        root.transform().setLocalScale(Vec3(2.f));
        engine.input().SetJoystick({1, 0});
        const float dt = 1.f / fps;
        // A sixth of a second: 5 frames at 30 fps, 24 at 144.
        for (int k = 0; k < static_cast<int>(std::lround(fps / 6.f)); ++k) engine.Frame(dt);
        return std::pair{root.transform().eulerAngles().y, g->PlayerFollower->Offset.y};
    };
    const auto [turn30, offset30] = run(30.f);
    const auto [turn144, offset144] = run(144.f);
    // A sixth of a second is ten steps of 1/60 s at 1 degree each, so both rates should reach 10
    // degrees: 5 frames of 2 degrees, or 24 of about 0.42.
    EXPECT_NEAR(turn30, 10.f, 0.5f);
    EXPECT_NEAR(turn144, 10.f, 0.5f);
    // The offsets are compared with each other and not with a fixed value; what matters is that
    // the easing does not depend on the frame rate.
    EXPECT_NEAR(offset30, offset144, 1e-3f);
}

TEST_F(PlayerTest, TheSwipeRunnerStaysInItsLane) {
    auto& runner = engine_.CreateObject("Runner");
    auto& o = engine_.CreateObject("Controller");
    auto* c = o.AddComponent<PlayerController>();
    c->player = &runner;
    c->slideSpeed = 1.f;
    c->speed = 5.f;
    Step();
    EXPECT_EQ(PlayerController::instance, c);
    struct Swipe {
        float from, to;
    };
    for (const Swipe s : {Swipe{100, 900}, Swipe{900, -2000}, Swipe{0, 3000}}) {
        // The pointer is held at the start for one frame, so that the next frame sees a move from
        // there and not a fresh press.
        engine_.input().SetPointer(true, {s.from, 500});
        Step();
        engine_.input().SetPointer(true, {s.to, 500});
        Step();
        engine_.input().SetPointer(false, {s.to, 500});
        Step(20);  // the last swipe step keeps acting after release
        EXPECT_LE(std::abs(runner.transform().position().x), PlayerController::kLaneHalfWidth + 1e-5f);
    }
    // The last swipe goes 3000 to the right, far more than the lane allows, so the runner must end
    // exactly on the edge. This rules out passing merely because it hardly moved.
    EXPECT_NEAR(std::abs(runner.transform().position().x), PlayerController::kLaneHalfWidth, 1e-5f);
    EXPECT_GT(runner.transform().position().z, 0.f);
}

}  // namespace
}  // namespace game::testing
