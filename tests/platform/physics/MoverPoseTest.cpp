#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"

using namespace platform;
using namespace platform::testing;

namespace {

// A mover that slides keeps the axes it was last given and only has its position worked out.
// Whatever it went through, it must sit where a collider freshly placed at its final pose
// sits, to the bit: rays from several sides meet both at the same distance and normal.
// Each case slides a collider, then changes one input of its axes (or none) and slides on.

enum class Kind { Box, Sphere, Capsule };

struct Rig {
    SceneObject* parent;
    SceneObject* child;
};

Rig MakeRig(Engine& engine, const std::string& name, Kind kind, int layer) {
    SceneObject& parent = engine.CreateObject(name + "Parent");
    parent.transform().setLocalPosition({-3.25f, 0.5f, 7.f});
    parent.transform().setLocalRotation(glm::angleAxis(glm::radians(30.f), glm::normalize(Vec3(0.2f, 1, 0))));
    parent.transform().setLocalScale({1.5f, 0.75f, 2.f});
    SceneObject& child = engine.CreateObject(name, &parent);
    child.setLayer(layer);
    switch (kind) {
        case Kind::Box:
            child.AddComponent<BoxCollider>(Vec3(0, 0.4f, 0), Vec3(2.2f, 0.8f, 1.2f))->setIsTrigger(true);
            break;
        case Kind::Sphere: child.AddComponent<SphereCollider>(Vec3(0.1f, 0.3f, 0), 0.7f)->setIsTrigger(true); break;
        case Kind::Capsule:
            child.AddComponent<CapsuleCollider>(Vec3(0, 0.7f, 0), 0.5f, 2.f, CapsuleCollider::X)->setIsTrigger(true);
            break;
    }
    return {&parent, &child};
}

struct Change {
    const char* name;
    std::function<void(Rig&)> apply;
};

// The rays: bit patterns of distance and normal for each, so two colliders compare exactly.
std::vector<std::uint32_t> Probe(Engine& engine, const Vec3& at, std::uint32_t mask) {
    std::vector<std::uint32_t> bits;
    const Vec3 dirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, -1, 0}, {0.6f, -0.3f, 0.74f}};
    for (const Vec3& d : dirs) {
        auto hit = engine.physics().Raycast(at - 20.f * glm::normalize(d), d, 40.f, mask);
        if (!hit) {
            bits.push_back(0xffffffffu);
            continue;
        }
        for (float f : {hit->distance, hit->normal.x, hit->normal.y, hit->normal.z}) {
            std::uint32_t b;
            std::memcpy(&b, &f, sizeof b);
            bits.push_back(b);
        }
    }
    return bits;
}

TEST(PhysicsMoverPose, ASlidingColliderSitsWhereOnePlacedThereSitsToTheBit) {
    const std::vector<Change> changes = {
        {"nothing", [](Rig&) {}},
        {"parent turns", [](Rig& r) { r.parent->transform().setLocalRotation(glm::angleAxis(1.1f, Vec3(0, 1, 0))); }},
        {"parent moves",
         [](Rig& r) {
             r.parent->transform().setLocalPosition({4.f, -1.f, -6.f});
         }},
        {"parent grows",
         [](Rig& r) {
             r.parent->transform().setLocalScale({2.5f, 1.f, 0.5f});
         }},
        {"child turns", [](Rig& r) { r.child->transform().setLocalRotation(glm::angleAxis(-0.7f, Vec3(0, 1, 0))); }},
        {"child grows",
         [](Rig& r) {
             r.child->transform().setLocalScale({1.f, 2.f, 3.f});
         }},
        {"child mirrored",
         [](Rig& r) {
             r.child->transform().setLocalScale({-1.f, 1.f, 1.f});
         }},
        {"signs flip",
         [](Rig& r) {
             r.child->transform().setLocalPosition({-0.f, -2.f, 0.f});
         }},
        {"reparented", [](Rig& r) { r.child->SetParent(nullptr, true); }},
    };
    for (Kind kind : {Kind::Box, Kind::Sphere, Kind::Capsule}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.name) + " / kind " + std::to_string(int(kind)));
            Engine engine;
            Rig slid = MakeRig(engine, "Slid", kind, 5);
            Rig placed = MakeRig(engine, "Placed", kind, 6);
            // Slide along, with a step after each move, as walkers do.
            for (int i = 0; i < 6; ++i) {
                slid.child->transform().setLocalPosition({0.25f * i, 0.f, 1.f - 0.5f * i});
                engine.Frame(kStep);
            }
            change.apply(slid);
            change.apply(placed);
            for (int i = 0; i < 3; ++i) {
                slid.child->transform().setLocalPosition({1.5f + 0.125f * i, 0.5f, -2.f - 0.25f * i});
                engine.Frame(kStep);
            }
            // The other gets the final pose in one move, from a fresh start of its axes.
            placed.child->transform().setLocalPosition(slid.child->transform().localPosition());
            engine.Frame(kStep);
            ASSERT_TRUE(slid.child->GetComponent<Collider>()->inWorld());
            const Vec3 at = slid.child->GetComponent<Collider>()->bounds().center;
            const auto a = Probe(engine, at, 1u << 5), b = Probe(engine, at, 1u << 6);
            EXPECT_LT(std::count(a.begin(), a.end(), 0xffffffffu), 3) << "the rays mostly miss";
            EXPECT_EQ(a, b);
        }
    }
}

}  // namespace

namespace {

// A sliding box that is resized or re-centred in place (its axes unchanged) boxes itself anew
// in the broadphase: coming by, it meets the sphere only its new shape reaches.
TEST(PhysicsMoverPose, ASlidingBoxResizedInPlaceMeetsWhatItsNewShapeReaches) {
    for (bool recentre : {false, true}) {
        SCOPED_TRACE(recentre ? "re-centred" : "resized");
        Engine engine;
        SceneObject& bar = MakeBox(engine, "Bar", {0, 0, -12}, {1, 1, 1}, true);
        MakeSphere(engine, "Ball", {4.5f, 0, 0}, 0.5f);
        auto* hooks = bar.AddComponent<TriggerRecorder>();
        auto* box = bar.GetComponent<BoxCollider>();
        auto slide = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                bar.transform().setPosition(bar.transform().position() + Vec3(0, 0, 1));
                engine.Frame(kStep);
            }
        };
        slide(3);
        if (recentre)
            box->setCenter({3.5f, 0, 0});
        else
            box->setSize({8, 1, 1});
        slide(9);
        EXPECT_EQ(hooks->count("begin"), 1);
        slide(9);
        EXPECT_EQ(hooks->count("end"), 1);
    }
}

}  // namespace

namespace {

// Code that keeps where the static colliders stand relies on the epoch: it changes the moment a
// static moves (itself or through a parent) and whenever a collider joins the world, which is
// also how a moved static comes back as a mover; movers moving and steps leave it alone.
TEST(PhysicsStaticsEpoch, ChangesWhenAStaticMovesOrAColliderJoinsAndOnlyThen) {
    Engine engine;
    PhysicsWorld& world = engine.physics();
    SceneObject& parent = engine.CreateObject("Parent");
    SceneObject& a = MakeBox(engine, "A", {0, 0, 0}, {1, 1, 1});
    SceneObject& b = engine.CreateObject("B", &parent);
    b.transform().setLocalPosition({5, 0, 0});
    auto* boxB = b.AddComponent<BoxCollider>(Vec3(0), Vec3(1));
    auto* boxA = a.GetComponent<Collider>();
    engine.Frame(kStep);
    EXPECT_TRUE(boxA->staticInWorld());
    EXPECT_TRUE(boxB->staticInWorld());

    std::uint64_t seen = world.staticsEpoch();
    auto changed = [&]() {
        const bool moved = world.staticsEpoch() != seen;
        seen = world.staticsEpoch();
        return moved;
    };
    engine.Frame(kStep);
    EXPECT_FALSE(changed()) << "a step";

    a.transform().setPosition({1, 0, 0});
    EXPECT_TRUE(changed()) << "a static moved, before any step";
    engine.Frame(kStep);
    EXPECT_TRUE(changed()) << "it joined again as a mover";
    EXPECT_FALSE(boxA->staticInWorld());

    a.transform().setPosition({2, 0, 0});
    engine.Frame(kStep);
    EXPECT_FALSE(changed()) << "a mover moved";

    boxA->setEnabled(false);
    EXPECT_FALSE(changed()) << "a collider left";
    boxA->setEnabled(true);
    EXPECT_TRUE(changed()) << "it came back";
    EXPECT_FALSE(boxA->staticInWorld()) << "still a mover";

    parent.transform().setPosition({0, 0, 3});
    EXPECT_TRUE(changed()) << "a static moved with its parent";

    MakeBox(engine, "C", {9, 0, 0}, {1, 1, 1});
    EXPECT_TRUE(changed()) << "a newcomer";
}

}  // namespace
