#include <algorithm>

#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

using namespace platform;
using namespace platform::testing;

namespace {

TEST(PhysicsTrigger, GrowingSphereBeginsOnceStaysAndEndsWhenTheBoxIsDisabled) {
    Engine engine;
    SceneObject& box = MakeBox(engine, "Box", {3, 0, 0}, {1, 1, 1});
    SceneObject& slime = MakeSphere(engine, "Slime", {0, 0, 0}, 0.5f);
    auto* slimeHooks = slime.AddComponent<TriggerRecorder>();
    auto* boxHooks = box.AddComponent<TriggerRecorder>();

    // Grows 0.1 in scale per frame: the surface reaches the box (x = 2.5) at scale 5.
    int beganAt = -1;
    for (int frame = 1; frame <= 80; ++frame) {
        slime.transform().setLocalScale(Vec3(1 + 0.1f * frame));
        engine.Frame(kStep);
        if (beganAt < 0 && slimeHooks->count("begin") == 1) beganAt = frame;
    }
    // Touching from scale 5 on (frame 40); the step runs before that frame's growth.
    EXPECT_NEAR(beganAt, 40, 1);
    EXPECT_EQ(slimeHooks->count("begin"), 1);
    EXPECT_EQ(boxHooks->count("begin"), 1);
    EXPECT_EQ(slimeHooks->own.front(), "begin:Box");
    EXPECT_EQ(boxHooks->own.front(), "begin:Slime");
    EXPECT_EQ(slimeHooks->count("stay"), 80 - beganAt);
    EXPECT_EQ(slimeHooks->count("end"), 0);
    // The sphere moved, the box never did: it stays in the static set.
    EXPECT_EQ(engine.physics().stats().staticColliders, 1u);
    EXPECT_EQ(engine.physics().stats().movingColliders, 1u);

    box.GetComponent<BoxCollider>()->setEnabled(false);
    const int stays = slimeHooks->count("stay");
    Frames(engine, 5);
    EXPECT_EQ(slimeHooks->count("end"), 1);
    EXPECT_EQ(boxHooks->count("end"), 1);
    EXPECT_EQ(slimeHooks->own.back(), "end:Box");
    EXPECT_EQ(slimeHooks->count("stay"), stays);
    EXPECT_EQ(engine.physics().stats().contacts, 0u);

    // Back on, the contact begins again.
    box.GetComponent<BoxCollider>()->setEnabled(true);
    Frames(engine, 1);
    EXPECT_EQ(slimeHooks->count("begin"), 2);
}

TEST(PhysicsTrigger, TwoMovingTriggersMeetAndPart) {
    Engine engine;
    SceneObject& a = MakeBox(engine, "A", {-3, 0, 0}, {1, 1, 1}, true);
    SceneObject& b = MakeSphere(engine, "B", {3, 0, 0}, 0.5f, true);
    std::vector<std::string> journal;
    a.AddComponent<TriggerRecorder>(&journal);
    b.AddComponent<TriggerRecorder>(&journal);

    // Each moves 0.1 per frame towards the other, passes through and leaves.
    for (int frame = 0; frame < 60; ++frame) {
        a.transform().Translate({0.1f, 0, 0});
        b.transform().Translate({-0.1f, 0, 0});
        engine.Frame(kStep);
    }
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal[0], "A begin:B");
    EXPECT_EQ(journal[1], "B begin:A");
    EXPECT_EQ(journal[journal.size() - 2], "A end:B");
    EXPECT_EQ(journal.back(), "B end:A");
    int stays = 0;
    for (const auto& e : journal) stays += e.find("stay") != std::string::npos;
    // In contact while the centres are at most 1 apart: 11 frames, the first one a begin.
    EXPECT_NEAR(stays, 2 * 10, 4);
}

TEST(PhysicsTrigger, SolidPairsAndStaticPairsDoNotReport) {
    Engine engine;
    // Two static triggers overlapping, and two solid boxes moving through each other.
    SceneObject& s1 = MakeBox(engine, "S1", {0, 0, 0}, {2, 2, 2}, true);
    MakeBox(engine, "S2", {0.5f, 0, 0}, {2, 2, 2}, true);
    SceneObject& m1 = MakeBox(engine, "M1", {10, 0, 0}, {1, 1, 1});
    SceneObject& m2 = MakeBox(engine, "M2", {10, 0, 0}, {1, 1, 1});
    auto* r1 = s1.AddComponent<TriggerRecorder>();
    auto* r2 = m1.AddComponent<TriggerRecorder>();
    for (int i = 0; i < 5; ++i) {
        m1.transform().Translate({0.01f, 0, 0});
        m2.transform().Translate({-0.01f, 0, 0});
        engine.Frame(kStep);
    }
    EXPECT_TRUE(r1->own.empty());
    EXPECT_TRUE(r2->own.empty());
}

// What a hook does to the world, and what the survivor should see afterwards.
struct HookCase {
    const char* name;
    std::function<void(Engine&, SceneObject& self, SceneObject& other)> action;
    int survivorEnds;  // end hooks the first prop's behaviour gets
    bool slimeAlive;
    bool othersContinue;  // the other props stay in contact
};

class PhysicsTriggerHook : public ::testing::TestWithParam<HookCase> {};

TEST_P(PhysicsTriggerHook, HooksMayChangeTheWorldDuringDelivery) {
    const HookCase& c = GetParam();
    Engine engine;
    // Several props inside a moving slime, so that delivery continues after the hook's change.
    SceneObject& slime = MakeSphere(engine, "Slime", {0, 0, 0}, 2.f);
    // Journals outlive the recorders, which some cases destroy.
    std::vector<std::string> propJournals[3];
    for (int i = 0; i < 3; ++i) {
        SceneObject& p = MakeBox(engine, "Prop" + std::to_string(i), {float(i) - 1, 0, 0}, {0.5f, 0.5f, 0.5f});
        p.AddComponent<TriggerRecorder>(&propJournals[i]);
    }
    auto count = [&](int prop, const std::string& kind) {
        int n = 0;
        for (const auto& e : propJournals[prop]) n += e.find(" " + kind + ":") != std::string::npos;
        return n;
    };
    auto* slimeHooks = slime.AddComponent<TriggerRecorder>();
    Ref<SceneObject> slimeRef(&slime);
    bool done = false;
    slimeHooks->onBegin = [&](TriggerRecorder& self, Collider& other) {
        if (done) return;
        done = true;
        c.action(engine, self.object(), other.object());
    };
    slime.transform().Translate({0.01f, 0, 0});
    Frames(engine, 3);
    if (slimeRef) slimeRef->transform().Translate({0.01f, 0, 0});
    Frames(engine, 3);

    EXPECT_TRUE(done);
    EXPECT_EQ(static_cast<bool>(slimeRef), c.slimeAlive);
    EXPECT_EQ(count(0, "end"), c.survivorEnds);
    // Begins and ends pair up on the first prop whenever it hears an end.
    if (c.survivorEnds > 0) {
        EXPECT_EQ(count(0, "begin"), c.survivorEnds);
    }
    EXPECT_EQ(count(2, "stay") > 0, c.othersContinue);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, PhysicsTriggerHook,
    ::testing::Values(
        HookCase{"DestroysItself", [](Engine& e, SceneObject& self, SceneObject&) { e.Destroy(&self); }, 0, false,
                 false},
        HookCase{"DestroysTheOther", [](Engine& e, SceneObject&, SceneObject& other) { e.Destroy(&other); }, 0, true,
                 true},
        HookCase{"DeactivatesTheOther", [](Engine&, SceneObject&, SceneObject& other) { other.SetActive(false); }, 0,
                 true, true},
        HookCase{"DisablesTheOthersCollider",
                 [](Engine&, SceneObject&, SceneObject& other) { other.GetComponent<Collider>()->setEnabled(false); },
                 1, true, true},
        HookCase{"AddsAColliderToTheOther",
                 [](Engine&, SceneObject&, SceneObject& other) {
                     other.AddComponent<BoxCollider>(Vec3(0), Vec3(0.2f))->setIsTrigger(true);
                 },
                 0, true, true},
        HookCase{"DeactivatesItself", [](Engine&, SceneObject& self, SceneObject&) { self.SetActive(false); }, 1, true,
                 false}),
    [](const ::testing::TestParamInfo<HookCase>& test) { return std::string(test.param.name); });

TEST(PhysicsTrigger, ColliderOnAChildReportsToItsObjectAndToTheBodysObject) {
    Engine engine;
    SceneObject& car = engine.CreateObject("Car");
    car.AddComponent<Rigidbody>()->setIsKinematic(true);
    auto* carHooks = car.AddComponent<TriggerRecorder>();
    SceneObject& bumper = engine.CreateObject("Bumper", &car);
    bumper.AddComponent<BoxCollider>(Vec3(0), Vec3(1))->setIsTrigger(true);
    auto* bumperHooks = bumper.AddComponent<TriggerRecorder>();
    MakeBox(engine, "Wall", {2, 0, 0}, {1, 1, 1});
    for (int i = 0; i < 15; ++i) {
        car.transform().Translate({0.1f, 0, 0});
        engine.Frame(kStep);
    }
    EXPECT_EQ(bumperHooks->count("begin"), 1);
    EXPECT_EQ(carHooks->count("begin"), 1);
    EXPECT_EQ(carHooks->own.front(), "begin:Wall");
}

class BoundsRenderer : public Renderer {
public:
    Bounds localBounds() const override { return Bounds{{0, 1, 0}, {2, 2, 4}}; }
};

TEST(PhysicsCollider, BoxAndMeshAddedAtRunTimeTakeTheRenderersBounds) {
    Engine engine;
    SceneObject& prop = engine.CreateObject("Prop");
    prop.AddComponent<BoundsRenderer>();
    prop.transform().setLocalScale({2, 2, 2});
    auto* box = prop.AddComponent<BoxCollider>();
    auto* mesh = prop.AddComponent<MeshCollider>();
    EXPECT_EQ(box->size(), Vec3(2, 2, 4));
    EXPECT_EQ(box->center(), Vec3(0, 1, 0));
    EXPECT_EQ(mesh->shape().size, Vec3(2, 2, 4));
    // World bounds include the object's scale.
    const Bounds b = box->bounds();
    EXPECT_NEAR(b.center.y, 2.f, 1e-5f);
    EXPECT_NEAR(b.size.z, 8.f, 1e-5f);

    // An explicit size wins over the renderer.
    SceneObject& other = engine.CreateObject("Other");
    other.AddComponent<BoundsRenderer>();
    EXPECT_EQ(other.AddComponent<BoxCollider>(Vec3(0), Vec3(1, 1, 1))->size(), Vec3(1, 1, 1));
}

// A collider flattened to nothing keeps the smallest extent the physics world gives it, and
// its reported bounds say the same, for every shape.
TEST(PhysicsCollider, BoundsOfAShapeScaledToNothingMatchThePhysicsShape) {
    constexpr float kMin = ScaledColliderShape::kMinExtent;
    Engine engine;
    SceneObject& flat = engine.CreateObject("Flat");
    flat.transform().setLocalScale({0, 0, 0});
    const Collider* colliders[] = {flat.AddComponent<BoxCollider>(Vec3(0), Vec3(1, 1, 1)),
                                   flat.AddComponent<SphereCollider>(Vec3(0), 0.5f)};
    for (const Collider* c : colliders) {
        const Bounds b = c->bounds();
        EXPECT_NEAR(b.size.x, 2 * kMin, 1e-7f);
        EXPECT_NEAR(b.size.y, 2 * kMin, 1e-7f);
    }
    ColliderShape capsule;
    capsule.kind = ColliderShape::Kind::Capsule;
    capsule.radius = 0.5f;
    capsule.height = 3.f;
    const ScaledColliderShape tall = ScaleColliderShape(capsule, {2, 1, 2});
    EXPECT_FLOAT_EQ(tall.radius, 1.f);
    EXPECT_FLOAT_EQ(tall.halfCylinder, 0.5f);
    const ScaledColliderShape squashed = ScaleColliderShape(capsule, {0, 0, 0});
    EXPECT_FLOAT_EQ(squashed.radius, kMin);
    EXPECT_FLOAT_EQ(squashed.halfCylinder, 0.f);
}

}  // namespace

namespace {

int Seen(const TriggerRecorder& r, const std::string& entry) {
    return static_cast<int>(std::count(r.own.begin(), r.own.end(), entry));
}

// A car's trigger on its own layer, parked across a static prop and a slime's sphere.
TEST(PhysicsLayers, LayersThatDoNotMeetNeverReportAndSwitchingEndsOrBeginsContacts) {
    constexpr int kProps = 8, kCars = 12, kSlimes = 11, kOther = 9;
    Engine engine;
    SceneObject& prop = MakeBox(engine, "Prop", {0, 0, 0}, {2, 2, 2});
    prop.setLayer(kProps);
    SceneObject& slime = MakeSphere(engine, "Slime", {1.5f, 0, 0}, 1.f);
    slime.setLayer(kSlimes);
    auto* slimeHooks = slime.AddComponent<TriggerRecorder>();
    engine.physics().SetLayersCollide(kCars, kProps, false);
    EXPECT_FALSE(engine.physics().LayersCollide(kProps, kCars));  // both ways
    EXPECT_TRUE(engine.physics().LayersCollide(kCars, kSlimes));
    SceneObject& car = MakeBox(engine, "Car", {0.5f, 0, 0}, {1, 1, 2}, true);
    car.setLayer(kCars);
    auto* carHooks = car.AddComponent<TriggerRecorder>();
    // Car and slime keep moving in place, so that they pair with statics as well.
    auto run = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            car.transform().Translate({0, 0, 0});
            slime.transform().Translate({0, 0, 0});
            engine.Frame(kStep);
        }
    };
    run(3);
    EXPECT_EQ(Seen(*carHooks, "begin:Slime"), 1);
    EXPECT_GE(Seen(*carHooks, "stay:Slime"), 1);
    EXPECT_EQ(carHooks->own.size(), std::size_t(Seen(*carHooks, "begin:Slime") + Seen(*carHooks, "stay:Slime")));
    EXPECT_EQ(Seen(*slimeHooks, "begin:Prop"), 1);  // other layers are left alone

    // Switched off while touching: the contact ends; back on, it begins again.
    engine.physics().SetLayersCollide(kCars, kSlimes, false);
    run(2);
    EXPECT_EQ(carHooks->own.back(), "end:Slime");
    EXPECT_EQ(carHooks->count("end"), 1);
    engine.physics().SetLayersCollide(kCars, kSlimes, true);
    run(1);
    EXPECT_EQ(Seen(*carHooks, "begin:Slime"), 2);

    // An object that moves to another layer is paired by that layer's rules.
    prop.setLayer(kOther);
    run(1);
    EXPECT_EQ(Seen(*carHooks, "begin:Prop"), 1);
    prop.setLayer(kProps);
    run(1);
    EXPECT_EQ(Seen(*carHooks, "end:Prop"), 1);
    EXPECT_EQ(Seen(*carHooks, "begin:Slime"), 2);
}

TEST(PhysicsLayers, BodyFallsThroughAFloorOnALayerItIgnores) {
    Engine engine;
    SceneObject& floor = MakeBox(engine, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    floor.setLayer(4);
    SceneObject& crate = MakeBox(engine, "Crate", {0, 2, 0}, {1, 1, 1});
    crate.setLayer(3);
    crate.AddComponent<Rigidbody>();
    SceneObject& ghost = MakeBox(engine, "Ghost", {5, 2, 0}, {1, 1, 1});
    ghost.AddComponent<Rigidbody>();
    ghost.setLayer(3);  // after the body joined
    engine.physics().SetLayersCollide(3, 4, false);
    crate.setLayer(0);
    Frames(engine, 100);
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(ghost.transform().position().y, -5.f);
}

}  // namespace

namespace {

// Walkers on a layer that meets only the slimes' drive across a parked slime and a wandering
// one, and through a prop on a layer they ignore. Their few possible partners are checked one
// by one; padding the slimes' layer with far-away spheres makes the world search its trees
// instead. Both ways the same contacts come and go, also after a partner left the world.
TEST(PhysicsLayers, NarrowLayerMeetsTheSameWhetherItsFewPartnersOrTheTreesAreSearched) {
    constexpr int kWalkers = 12, kSlimes = 11;
    auto journalWith = [](int padding) {
        Engine engine;
        for (int layer = 0; layer < 32; ++layer) engine.physics().SetLayersCollide(kWalkers, layer, layer == kSlimes);
        SceneObject& gone = MakeSphere(engine, "Gone", {50, 0, 0}, 1.f);
        gone.setLayer(kSlimes);
        MakeSphere(engine, "Parked", {0, 0, 0}, 1.f).setLayer(kSlimes);
        MakeBox(engine, "Prop", {4, 0, 0.5f}, {1, 1, 1});
        for (int i = 0; i < padding; ++i) MakeSphere(engine, "Far", {1000.f + 3.f * i, 0, 0}, 1.f).setLayer(kSlimes);
        SceneObject& wander = MakeSphere(engine, "Wander", {5, 0, 12.5f}, 1.f);
        wander.setLayer(kSlimes);
        std::vector<std::string> journal;
        std::vector<SceneObject*> walkers;
        const char* names[] = {"W0", "W1", "W2", "W3", "W4", "W5"};
        for (int i = 0; i < 6; ++i) {
            SceneObject& w = MakeBox(engine, names[i], {-8.f - i, 0, 0.5f * i}, {1, 1, 1}, true);
            w.setLayer(kWalkers);
            w.AddComponent<TriggerRecorder>(&journal);
            walkers.push_back(&w);
        }
        for (int frame = 0; frame < 120; ++frame) {
            for (SceneObject* w : walkers) w->transform().Translate({0.2f, 0, 0});
            wander.transform().Translate({0, 0, -0.15f});
            if (frame == 5) engine.Destroy(&gone);
            engine.Frame(kStep);
        }
        return journal;
    };
    const std::vector<std::string> few = journalWith(0);
    auto seen = [&](const std::string& walker, const char* hook) {
        std::string entry = walker;
        entry += ' ';
        entry += hook;
        return std::count(few.begin(), few.end(), entry);
    };
    // Walkers 0-2 pass within reach of the parked sphere, the others miss it.
    for (const char* w : {"W0", "W1", "W2"}) {
        EXPECT_EQ(seen(w, "begin:Parked"), 1) << w;
        EXPECT_EQ(seen(w, "end:Parked"), 1) << w;
    }
    EXPECT_EQ(seen("W5", "begin:Parked"), 0);
    // The wandering sphere crosses the row of walkers on its way.
    long wanderBegins = 0;
    for (const char* w : {"W0", "W1", "W2", "W3", "W4", "W5"}) wanderBegins += seen(w, "begin:Wander");
    EXPECT_GE(wanderBegins, 2);
    for (const std::string& e : few) EXPECT_EQ(e.find("Prop"), std::string::npos) << e;
    EXPECT_EQ(journalWith(80), few);
}

}  // namespace

namespace {

// A long moving box turned towards a sphere reaches it, and turned back lets it go: a turn
// alone, with no move or growth, reaches the physics world.
TEST(PhysicsTrigger, TurningAMovingColliderMovesItsShape) {
    Engine engine;
    SceneObject& bar = MakeBox(engine, "Bar", {0, 0, 0}, {6, 1, 1}, true);
    SceneObject& ball = MakeSphere(engine, "Ball", {0, 0, 2.5f}, 0.5f);
    auto* hooks = ball.AddComponent<TriggerRecorder>();
    const Quat along = glm::angleAxis(0.f, Vec3(0, 1, 0));
    const Quat across = glm::angleAxis(glm::radians(90.f), Vec3(0, 1, 0));
    auto turnTo = [&](const Quat& q, int frames) {
        for (int i = 0; i < frames; ++i) {
            bar.transform().setRotation(q);
            engine.Frame(kStep);
        }
    };
    turnTo(along, 3);
    EXPECT_EQ(hooks->count("begin"), 0);
    turnTo(across, 3);
    EXPECT_EQ(hooks->count("begin"), 1);
    turnTo(along, 3);
    EXPECT_EQ(hooks->count("end"), 1);
}

}  // namespace
