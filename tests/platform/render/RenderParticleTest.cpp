#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

using namespace platform;
using platform::testing::Step;

namespace {

ParticleSystem* Burst(SceneObject& o, int count, float lifetime) {
    auto* p = o.AddComponent<ParticleSystem>();
    p->burstCount = count;
    p->startLifetime = lifetime;
    p->duration = lifetime;  // emission ends with the first particles
    return p;
}

TEST(RenderParticles, PlayBurstsAndFinishesOnItsOwn) {
    Engine engine;
    auto& o = engine.CreateObject("Splash");
    auto* p = Burst(o, 30, 0.5f);
    EXPECT_FALSE(p->isPlaying());
    p->startColor = Color(1, 0, 0, 1);
    p->Play();
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 30u);
    EXPECT_EQ(p->particles()[0].color, Color(1, 0, 0, 1));

    Step(engine, 30);  // half a second: gravity pulls the burst down
    float lowest = 1e9f;
    for (const auto& q : p->particles()) lowest = std::min(lowest, q.position.y);
    ASSERT_GT(p->particleCount(), 0u);
    EXPECT_LT(lowest, 0.f);

    Step(engine, 60);  // every particle (at most 1.25 x lifetime) has died
    EXPECT_EQ(p->particleCount(), 0u);
    EXPECT_FALSE(p->isPlaying());
    EXPECT_FALSE(p->IsAlive());
}

TEST(RenderParticles, BurstGrowsWithItsObjectsScale) {
    Engine engine;
    auto& slime = engine.CreateObject("BigSlime");
    slime.transform().setLocalScale(Vec3(3));
    auto& fx = engine.CreateObject("Splash", &slime);
    auto* p = Burst(fx, 20, 1.f);
    p->startSize = 0.5f;
    p->Play();
    for (const auto& q : p->particles()) EXPECT_GE(q.size, 0.5f * 0.7f * 3 - 1e-4f);
    p->scaleWithTransform = false;
    p->Clear();
    p->Emit(5);
    for (const auto& q : p->particles()) EXPECT_LE(q.size, 0.5f * 1.3f + 1e-4f);
}

TEST(RenderParticles, StopEndsEmissionButLetsParticlesLive) {
    Engine engine;
    auto& o = engine.CreateObject("Stream");
    auto* p = Burst(o, 0, 1.f);
    p->looping = true;
    p->rateOverTime = 60;
    p->Play();
    Step(engine, 30);
    const auto count = p->particleCount();
    EXPECT_GT(count, 20u);

    p->Stop();
    EXPECT_FALSE(p->isPlaying());
    EXPECT_TRUE(p->IsAlive());
    Step(engine, 5);
    EXPECT_LE(p->particleCount(), count);

    p->Play();
    p->Stop(true, true);  // stop and clear
    EXPECT_EQ(p->particleCount(), 0u);
}

TEST(RenderParticles, DetachedBurstOutlivesItsOwnerAndDestroysItselfWhenDone) {
    Engine engine;
    auto& slime = engine.CreateObject("Slime");
    slime.transform().setPosition({4, 0, 2});
    auto& fx = engine.CreateObject("DeathParticle", &slime);
    auto* p = Burst(fx, 10, 0.3f);
    p->stopAction = ParticleStopAction::Destroy;
    Ref<SceneObject> fxRef(&fx);

    p->Detach();
    p->Play();
    engine.Destroy(&slime);
    Step(engine, 2);
    ASSERT_TRUE(fxRef);
    EXPECT_EQ(fxRef->parent(), nullptr);
    EXPECT_TRUE(p->isPlaying());
    // Particles started where the slime was.
    ASSERT_GT(p->particleCount(), 0u);
    EXPECT_NEAR(p->particles()[0].position.x, 4.f, 1.f);

    Step(engine, 40);
    EXPECT_FALSE(fxRef);  // finished and destroyed
}

TEST(RenderParticles, DistanceEmissionFollowsMovement) {
    Engine engine;
    auto& o = engine.CreateObject("Goo");
    auto* p = Burst(o, 0, 5.f);
    p->looping = true;
    p->rateOverDistance = 4;
    p->Play();
    Step(engine, 5);
    EXPECT_EQ(p->particleCount(), 0u);  // standing still leaves nothing
    for (int i = 0; i < 10; ++i) {
        o.transform().Translate({0.5f, 0, 0});
        Step(engine, 1);
    }
    EXPECT_EQ(p->particleCount(), 20u);  // 5 m at 4 per metre
}

// Idle systems skip their steps; the way they travelled meanwhile must never turn into a
// gush of particles once they play again.
TEST(RenderParticles, DistanceEmissionCountsOnlyTheWayMovedWhilePlaying) {
    struct Case {
        const char* what;
        bool keepParticles;  // stopped with its particles still alive instead of cleared
        bool playWhileHidden;
    };
    const Case cases[] = {
        {"idle and empty", false, false},
        {"stopped, particles fading", true, false},
        {"played while hidden, shown later", false, true},
    };
    for (const Case& c : cases) {
        Engine engine;
        auto& o = engine.CreateObject("Goo");
        auto* p = Burst(o, 0, 5.f);
        p->looping = true;
        p->rateOverDistance = 4;
        p->Play();
        o.transform().Translate({1, 0, 0});
        Step(engine, 1);
        p->Stop(true, !c.keepParticles);
        for (int i = 0; i < 10; ++i) {
            o.transform().Translate({0, 0, 2});
            Step(engine, 1);
        }
        if (c.playWhileHidden) o.SetActive(false);
        const std::size_t before = p->particleCount();
        p->Play();
        if (c.playWhileHidden) {
            o.transform().Translate({0, 0, -7});
            Step(engine, 1);
            o.SetActive(true);
        }
        o.transform().Translate({0.5f, 0, 0});
        Step(engine, 1);
        EXPECT_EQ(p->particleCount() - before, 2u) << c.what;  // half a metre at 4 per metre
    }
}

// One step of the particles as the rules state it: each ages, a dead one takes the last one's
// place (which is looked at next), the rest are pulled and moved. The system may take short
// cuts, but must end with exactly these bits, then whatever it emitted at the end.
std::vector<Particle> ReferenceStep(std::vector<Particle> ps, float dt, float gravityModifier, float drag) {
    const Vec3 pull = Vec3(0, -9.81f * gravityModifier, 0) * dt;
    const float keep = std::max(0.f, 1.f - drag * dt);
    for (std::size_t i = 0; i < ps.size();) {
        Particle& p = ps[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = ps.back();
            ps.pop_back();
            continue;
        }
        p.velocity = (p.velocity + pull) * keep;
        p.position += p.velocity * dt;
        ++i;
    }
    return ps;
}

bool SameBits(const Particle& a, const Particle& b) {
    const float fa[] = {a.position.x, a.position.y, a.position.z, a.velocity.x, a.velocity.y, a.velocity.z, a.age};
    const float fb[] = {b.position.x, b.position.y, b.position.z, b.velocity.x, b.velocity.y, b.velocity.z, b.age};
    return std::memcmp(fa, fb, sizeof fa) == 0;
}

TEST(RenderParticles, EveryStepEndsBitForBitAsTheRulesSay) {
    struct Case {
        const char* what;
        float startSpeed, gravityModifier, drag, spread;
        Vec3 start;    // where the object stands; signed zeros reach the particles
        int settleAt;  // a step from which gravity is off and new particles start still, or never
    };
    const Case cases[] = {
        {"a still trail", 0, 0, 0, 0, {2, 0, 3}, -1},
        {"a still spray with signed zeros", 0, 0, 0, 1, {-0.f, -0.f, -0.f}, -1},
        {"sparks under gravity and drag", 5, 1, 0.5f, 1, {0, 1, 0}, -1},
        {"sparks, then still spots among them", 5, 1, 0, 1, {-0.f, 0, 1}, 30},
    };
    for (const Case& c : cases) {
        Engine engine;
        auto& o = engine.CreateObject("Fx");
        o.transform().setPosition(c.start);
        auto* p = o.AddComponent<ParticleSystem>();
        p->looping = true;
        p->burstCount = 6;
        p->duration = 0.1f;
        p->rateOverTime = 90;
        p->startLifetime = 0.5f;  // short lives: deaths and fresh ones mix at the end of the list
        p->startSpeed = c.startSpeed;
        p->gravityModifier = c.gravityModifier;
        p->drag = c.drag;
        p->spread = c.spread;
        p->shapeRadius = c.spread > 0 ? 0.f : 0.2f;
        p->Play();
        const float dt = 1.f / 60;
        for (int step = 0; step < 90; ++step) {
            if (step == c.settleAt) p->gravityModifier = p->startSpeed = 0;
            const std::vector<Particle> expected = ReferenceStep(p->particles(), dt, p->gravityModifier, p->drag);
            p->Simulate(dt);
            ASSERT_GE(p->particleCount(), expected.size()) << c.what;
            for (std::size_t i = 0; i < expected.size(); ++i)
                ASSERT_TRUE(SameBits(p->particles()[i], expected[i]))
                    << c.what << ", step " << step << ", particle " << i;
        }
    }
}

TEST(RenderTrail, RecordsPositionsAndDropsOldOnes) {
    Engine engine;
    auto& o = engine.CreateObject("Slime");
    auto* trail = o.AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->minVertexDistance = 0.1f;
    for (int i = 0; i < 30; ++i) {
        o.transform().Translate({0.2f, 0, 0});
        Step(engine, 1);
    }
    ASSERT_FALSE(trail->points().empty());
    EXPECT_NEAR(trail->points().front().position.x, 6.f, 1e-4f);  // newest first
    EXPECT_LE(trail->AgeOf(trail->points().back()), 0.5f);
    EXPECT_LE(trail->points().size(), 32u);

    trail->emitting = false;
    Step(engine, 40);
    EXPECT_TRUE(trail->points().empty());
}

TEST(RenderTrail, SmallStepsStillLayDownPoints) {
    Engine engine;
    auto& o = engine.CreateObject("Slime");
    auto* trail = o.AddComponent<TrailRenderer>();
    trail->time = 10;
    trail->minVertexDistance = 0.5f;
    for (int i = 0; i < 100; ++i) {  // 0.1 m a frame, 10 m in all
        o.transform().Translate({0.1f, 0, 0});
        Step(engine, 1);
    }
    EXPECT_GE(trail->points().size(), 18u);
    EXPECT_NEAR(trail->points().front().position.x, 10.f, 1e-4f);
}

}  // namespace
