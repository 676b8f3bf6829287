#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"

using namespace platform;
using namespace platform::testing;

namespace {

struct PhysicsRaycast : ::testing::Test {
    PhysicsRaycast()
        : near_(MakeBox(engine, "Near", {5, 0, 0}, {1, 1, 1})), far_(MakeBox(engine, "Far", {10, 0, 0}, {1, 2, 2})) {
        near_.setLayer(3);
        far_.setLayer(4);
    }
    Engine engine;
    SceneObject& near_;
    SceneObject& far_;
};

TEST_F(PhysicsRaycast, AllReturnsBothHitsNearestFirst) {
    const auto hits = engine.physics().RaycastAll({0, 0, 0}, {1, 0, 0}, 100.f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object, &near_);
    EXPECT_EQ(hits[1].object, &far_);
    EXPECT_EQ(hits[0].collider, near_.GetComponent<Collider>());
    EXPECT_NEAR(hits[0].distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hits[1].distance, 9.5f, 1e-3f);
    EXPECT_NEAR(hits[0].point.x, 4.5f, 1e-3f);
    EXPECT_NEAR(hits[0].normal.x, -1.f, 1e-3f);

    const auto first = engine.physics().Raycast(Ray{{0, 0, 0}, {1, 0, 0}});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->object, &near_);
}

TEST_F(PhysicsRaycast, LimitsAndMasks) {
    struct Case {
        const char* what;
        Vec3 direction;
        float maxDistance;
        std::uint32_t mask;
        std::vector<const char*> expected;
    };
    const std::vector<Case> cases = {
        {"mask without the near box's layer", {1, 0, 0}, 100.f, ~(1u << 3), {"Far"}},
        {"mask of the near box's layer only", {1, 0, 0}, 100.f, PhysicsWorld::LayerMask({3}), {"Near"}},
        {"empty mask", {1, 0, 0}, 100.f, 0u, {}},
        {"too short to reach", {1, 0, 0}, 4.f, kAllLayers, {}},
        {"reaches the near box only", {1, 0, 0}, 6.f, kAllLayers, {"Near"}},
        {"unnormalised direction", {3, 0, 0}, 6.f, kAllLayers, {"Near"}},
        {"endless", {1, 0, 0}, kInfinity, kAllLayers, {"Near", "Far"}},
        {"pointing away", {-1, 0, 0}, 100.f, kAllLayers, {}},
        {"zero direction", {0, 0, 0}, 100.f, kAllLayers, {}},
        {"negative distance", {1, 0, 0}, -1.f, kAllLayers, {}},
    };
    for (const Case& c : cases) {
        const auto hits = engine.physics().RaycastAll({0, 0, 0}, c.direction, c.maxDistance, c.mask);
        std::vector<std::string> names;
        for (const auto& h : hits) names.push_back(h.object->name());
        EXPECT_EQ(names, std::vector<std::string>(c.expected.begin(), c.expected.end())) << c.what;
        EXPECT_EQ(engine.physics().Raycast({0, 0, 0}, c.direction, c.maxDistance, c.mask).has_value(),
                  !c.expected.empty())
            << c.what;
    }
}

TEST_F(PhysicsRaycast, SeesTriggersUnlessToldNotToAndFollowsMovedObjects) {
    near_.GetComponent<Collider>()->setIsTrigger(true);
    EXPECT_EQ(engine.physics().Raycast({0, 0, 0}, {1, 0, 0})->object, &near_);
    EXPECT_EQ(engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, kInfinity, kAllLayers, QueryTriggers::Ignore)->object,
              &far_);

    // A prop moved out of the way counts as moving from the next step on; from then on
    // queries follow it without waiting for a step.
    near_.transform().setPosition({5, 10, 0});
    engine.physics().Step(0.02f);
    EXPECT_EQ(engine.physics().Raycast({0, 0, 0}, {1, 0, 0})->object, &far_);
    near_.transform().setPosition({5, 0, 0});
    EXPECT_EQ(engine.physics().Raycast({0, 0, 0}, {1, 0, 0})->object, &near_);

    // A query that cannot meet a moved collider leaves it to the step; one that can still
    // finds it where it now is.
    near_.transform().setPosition({5, 10, 0});
    EXPECT_EQ(engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, kInfinity, kAllLayers, QueryTriggers::Ignore)->object,
              &far_);
    EXPECT_EQ(engine.physics().Raycast({0, 0, 0}, {1, 0, 0})->object, &far_);
    near_.transform().setPosition({5, 0, 0});
    EXPECT_EQ(engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, kInfinity, ~(1u << 3))->object, &far_);
    EXPECT_EQ(engine.physics().Raycast({0, 0, 0}, {1, 0, 0})->object, &near_);

    near_.GetComponent<Collider>()->setEnabled(false);
    near_.transform().setPosition({5, 0, 0});
    EXPECT_EQ(engine.physics().Raycast({0, 0, 0}, {1, 0, 0})->object, &far_);
}

}  // namespace

namespace {

// A ray cast from inside a shape (a body aiming out of itself) sees past that shape.
TEST(PhysicsRaycastFromInside, TheShapeARayStartsInIsNotHit) {
    Engine engine;
    auto& target = MakeBox(engine, "Target", {0, 0, 5}, {1, 4, 1});
    auto& capsule = engine.CreateObject("Capsule");
    capsule.AddComponent<CapsuleCollider>(Vec3(0, 0.7f, 0), 0.5f, 1.4f);
    MakeBox(engine, "Box", {0, 0.5f, 0}, {1, 1, 1});
    MakeSphere(engine, "Ball", {0, 0.5f, 0}, 0.6f, false);
    engine.Frame(1.f / 60);
    for (float y : {0.2f, 0.5f, 1.0f}) {
        SCOPED_TRACE(y);
        const auto hit = engine.physics().Raycast({0, y, 0}, {0, 0, 1}, 10.f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object, &target);
    }
    (void)capsule;
}

}  // namespace

namespace {

// Casting for every hit looks through trees of the asked-for layers, filed the first time a
// layer is asked for: colliders added, resized, moved, moved to another layer or destroyed
// after that are met where they now are, and only then.
TEST(PhysicsRaycastAll, FollowsCollidersChangedAfterTheirLayerWasFirstCastThrough) {
    Engine engine;
    const std::uint32_t mask = 1u << 3;
    auto cast = [&]() {
        std::vector<std::pair<std::string, float>> out;
        for (const auto& hit : engine.physics().RaycastAll({0, 0, 0}, {1, 0, 0}, 100.f, mask))
            out.emplace_back(hit.object->name(), std::round(hit.distance * 100.f) / 100.f);
        return out;
    };
    using Hits = std::vector<std::pair<std::string, float>>;
    auto onLayer3 = [&](SceneObject& o) -> SceneObject& {
        o.setLayer(3);
        return o;
    };
    SceneObject& a = onLayer3(MakeBox(engine, "A", {5, 0, 0}, {1, 1, 1}));
    SceneObject& b = onLayer3(MakeBox(engine, "B", {10, 0, 3}, {1, 1, 1}));  // beside the ray
    MakeBox(engine, "Other", {7, 0, 0}, {1, 1, 1}).setLayer(4);
    engine.Frame(kStep);
    EXPECT_EQ(cast(), (Hits{{"A", 4.5f}}));

    SceneObject& c = onLayer3(MakeBox(engine, "C", {15, 0, 0}, {1, 1, 1}));
    EXPECT_EQ(cast(), (Hits{{"A", 4.5f}, {"C", 14.5f}})) << "added after the first cast";

    b.GetComponent<BoxCollider>()->setSize({1, 1, 8});
    EXPECT_EQ(cast(), (Hits{{"A", 4.5f}, {"B", 9.5f}, {"C", 14.5f}})) << "grown onto the ray";

    a.setLayer(4);
    EXPECT_EQ(cast(), (Hits{{"B", 9.5f}, {"C", 14.5f}})) << "moved to a layer not asked for";

    c.transform().setPosition({20, 0, 0});
    engine.Frame(kStep);
    EXPECT_EQ(cast(), (Hits{{"B", 9.5f}, {"C", 19.5f}})) << "moved, and so a mover";

    engine.Destroy(&b);
    engine.Frame(kStep);
    EXPECT_EQ(cast(), (Hits{{"C", 19.5f}})) << "destroyed";
}

}  // namespace

namespace {

// Queries that ignore triggers bring up to date only the solid movers: a mover that stops
// being a trigger is one of them from then on, and one that becomes a trigger no longer is.
TEST(PhysicsRaycastSolidMovers, AQueryIgnoringTriggersFollowsAMoverThatStoppedBeingOne) {
    Engine engine;
    SceneObject& door = MakeBox(engine, "Door", {5, 0, 0}, {1, 1, 1}, true);
    door.transform().setPosition({6, 0, 0});
    engine.Frame(kStep);  // moved once: a mover from now on
    auto* box = door.GetComponent<Collider>();
    auto firstHit = [&](QueryTriggers triggers) {
        auto all = engine.physics().RaycastAll({0, 0, 0}, {1, 0, 0}, 100.f, kAllLayers, triggers);
        auto one = engine.physics().Raycast({0, 0, 0}, {1, 0, 0}, 100.f, kAllLayers, triggers);
        EXPECT_EQ(all.empty(), !one.has_value());
        return one ? std::round(one->distance * 100.f) / 100.f : -1.f;
    };
    EXPECT_EQ(firstHit(QueryTriggers::Ignore), -1.f);

    box->setIsTrigger(false);
    door.transform().setPosition({8, 0, 0});
    EXPECT_EQ(firstHit(QueryTriggers::Ignore), 7.5f);

    box->setIsTrigger(true);
    door.transform().setPosition({9, 0, 0});
    EXPECT_EQ(firstHit(QueryTriggers::Ignore), -1.f);
    EXPECT_EQ(firstHit(QueryTriggers::Collide), 8.5f);
}

}  // namespace
