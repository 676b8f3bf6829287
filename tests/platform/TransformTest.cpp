#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"

using namespace platform;

namespace {

struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

std::uint32_t Bits(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

std::string Hex(float f) {
    char text[48];
    std::snprintf(text, sizeof text, "%g (0x%08x)", static_cast<double>(f), static_cast<unsigned>(Bits(f)));
    return text;
}

// Equal to the bit, so that a -0 against a +0 or two different NaNs count as different.
::testing::AssertionResult SameBits(const Vec3& got, const Vec3& want) {
    for (int i = 0; i < 3; ++i)
        if (Bits(got[i]) != Bits(want[i]))
            return ::testing::AssertionFailure()
                   << "component " << i << ": " << Hex(got[i]) << " against " << Hex(want[i]);
    return ::testing::AssertionSuccess();
}

// Poses chosen for the cases where a shortcut goes wrong: signed zeros in every slot, zero and
// negative scales, half and quarter turns, large and tiny coordinates.
std::vector<Pose> AwkwardPoses() {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<Pose> poses = {
        {{0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}},
        {{-0.f, -0.f, -0.f}, {1, 0, 0, 0}, {1, 1, 1}},
        {{-0.f, 2, -0.f}, {-1, -0.f, -0.f, -0.f}, {-0.f, 0, -0.f}},
        {{3.5f, -0.f, -7.25f}, glm::angleAxis(glm::radians(90.f), Vec3(0, 1, 0)), {2, 2, 2}},
        {{-1e-30f, 1e30f, 0.1f}, glm::angleAxis(glm::radians(180.f), Vec3(1, 0, 0)), {0, 0, 0}},
        {{123.456f, -0.f, 1e-40f}, glm::angleAxis(0.7f, glm::normalize(Vec3(1, 2, 3))), {-1, 0.5f, 3}},
        {{-0.f, -0.f, 5}, glm::angleAxis(glm::radians(-90.f), Vec3(0, 0, 1)), {1, -0.f, 1}},
        {{1, 2, 3}, EulerDegrees({30, 45, 60}), {0.25f, 4, 1}},
        // Not finite: the answer must still be whatever the matrix holds.
        {{inf, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}},
        {{0, 0, 0}, {1, 0, 0, 0}, {inf, 1, 1}},
    };
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-500, 500), unit(-1, 1), scale(-3, 3);
    for (int i = 0; i < 12; ++i) {
        Vec3 p(coordinate(random), coordinate(random), coordinate(random));
        if (i % 3 == 0) p[i % 3] = -0.f;
        const Quat q = glm::normalize(Quat(unit(random), unit(random), unit(random), unit(random)));
        poses.push_back({p, q, {scale(random), scale(random), scale(random)}});
    }
    return poses;
}

// The world matrix spelled out with glm, product by product, to hold the transform's to.
Mat4 GlmWorld(const SceneObject& object) {
    const Transform& t = object.transform();
    const Mat4 local = glm::translate(Mat4(1.f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                       glm::scale(Mat4(1.f), t.localScale());
    return object.parent() ? GlmWorld(*object.parent()) * local : local;
}

::testing::AssertionResult SameBits(const Mat4& got, const Mat4& want) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (Bits(got[c][r]) != Bits(want[c][r]))
                return ::testing::AssertionFailure()
                       << "column " << c << " row " << r << ": " << Hex(got[c][r]) << " against " << Hex(want[c][r]);
    return ::testing::AssertionSuccess();
}

void Apply(Transform& t, const Pose& pose) {
    t.setLocalPosition(pose.position);
    t.setLocalRotation(pose.rotation);
    t.setLocalScale(pose.scale);
}

TEST(TransformPose, WorldMatrixAndPositionHaveTheBitsOfGlmsProductsAtAnyDepth) {
    Engine engine;
    auto& grand = engine.CreateObject("Grand");
    auto& parent = engine.CreateObject("Parent", &grand);
    auto& child = engine.CreateObject("Child", &parent);
    const std::vector<Pose> poses = AwkwardPoses();
    int checked = 0;
    for (const Pose& g : poses)
        for (const Pose& p : poses)
            for (const Pose& c : poses) {
                Apply(grand.transform(), g);
                Apply(parent.transform(), p);
                Apply(child.transform(), c);
                // Each position is asked before its own matrix is built (a child's builds its
                // parent's), so it takes the short way.
                const Vec3 grandPosition = grand.transform().position();
                const Vec3 parentPosition = parent.transform().position();
                const Vec3 childPosition = child.transform().position();
                ASSERT_TRUE(SameBits(childPosition, Vec3(child.transform().localToWorld()[3])))
                    << "child pose " << (&c - poses.data()) << " under parent pose " << (&p - poses.data());
                ASSERT_TRUE(SameBits(parentPosition, Vec3(parent.transform().localToWorld()[3])))
                    << "parent pose " << (&p - poses.data());
                ASSERT_TRUE(SameBits(grandPosition, Vec3(grand.transform().localToWorld()[3])))
                    << "root pose " << (&g - poses.data());
                ASSERT_TRUE(SameBits(child.transform().localToWorld(), GlmWorld(child)))
                    << "child pose " << (&c - poses.data()) << " under parent pose " << (&p - poses.data())
                    << " under root pose " << (&g - poses.data());
                ++checked;
            }
    EXPECT_EQ(checked, static_cast<int>(poses.size() * poses.size() * poses.size()));
}

TEST(TransformPose, CachedWorldPoseFollowsEveryAncestorMove) {
    Engine engine;
    auto& grand = engine.CreateObject("Grand");
    auto& parent = engine.CreateObject("Parent", &grand);
    auto& child = engine.CreateObject("Child", &parent);
    child.transform().setLocalPosition({1, 0, 0});
    parent.transform().setLocalPosition({0, 0, 1});
    const auto expectFresh = [&](const char* after) {
        // What a from-scratch product of the chain gives, against the cached answers.
        Quat rotation = child.transform().localRotation();
        for (const SceneObject* o = child.parent(); o; o = o->parent())
            rotation = o->transform().localRotation() * rotation;
        const Quat cached = child.transform().rotation();
        EXPECT_EQ(std::memcmp(&cached, &rotation, sizeof cached), 0) << after;
        EXPECT_TRUE(SameBits(child.transform().position(), Vec3(child.transform().localToWorld()[3]))) << after;
    };
    // Ask before each move, so a stale cache would be answered from.
    expectFresh("start");
    grand.transform().setLocalRotation(glm::angleAxis(glm::radians(90.f), Vec3(0, 1, 0)));
    expectFresh("grandparent turned");
    EXPECT_NEAR(child.transform().position().x, 1, 1e-5);
    EXPECT_NEAR(child.transform().position().z, -1, 1e-5);
    grand.transform().setLocalScale({2, 2, 2});
    expectFresh("grandparent scaled");
    EXPECT_NEAR(child.transform().position().z, -2, 1e-5);
    parent.transform().setLocalEulerAngles({0, 0, 90});
    expectFresh("parent turned");
    child.transform().setRotation(Quat(1, 0, 0, 0));
    expectFresh("child turned in world space");
    EXPECT_NEAR(glm::dot(child.transform().rotation(), Quat(1, 0, 0, 0)), 1, 1e-5);

    auto& other = engine.CreateObject("Other");
    other.transform().setLocalPosition({0, 10, 0});
    other.transform().setLocalEulerAngles({0, 180, 0});
    child.SetParent(&other, /*keepWorldPose=*/false);
    expectFresh("moved to another parent");
    EXPECT_NEAR(child.transform().position().y, 10, 1e-5);
    child.SetParent(nullptr, /*keepWorldPose=*/false);
    expectFresh("made a root");
}

// A second move before anyone looks is skipped; whatever was looked at in between, or joined
// since, must still see every move.
TEST(TransformPose, MovesAfterALookOrANewChildAreNeverSkipped) {
    Engine engine;
    auto& parent = engine.CreateObject("Parent");
    auto& child = engine.CreateObject("Child", &parent);
    child.transform().setLocalPosition({1, 0, 0});
    const auto step = [&](float x) { parent.transform().setLocalPosition({x, 0, 0}); };

    step(10);
    const std::uint64_t seen = child.transform().version();
    step(20);  // after a look at the child's version: it must change again
    EXPECT_NE(child.transform().version(), seen);
    EXPECT_FLOAT_EQ(child.transform().position().x, 21);

    step(30);
    step(40);  // nobody looked in between
    EXPECT_FLOAT_EQ(child.transform().position().x, 41);
    EXPECT_FLOAT_EQ(child.transform().rotation().w, 1);

    // A newcomer looked at (without asking its parent anything) before the parent's next move.
    const Quat turned = glm::angleAxis(glm::radians(90.f), Vec3(0, 1, 0));
    step(50);
    auto& late = engine.CreateObject("Late", &parent);
    const std::uint64_t lateSeen = late.transform().version();
    EXPECT_FLOAT_EQ(late.transform().rotation().w, 1);
    parent.transform().setLocalRotation(turned);
    EXPECT_NE(late.transform().version(), lateSeen);
    EXPECT_NEAR(glm::dot(late.transform().rotation(), turned), 1, 1e-5);
    EXPECT_FLOAT_EQ(late.transform().position().x, 50);

    // One brought over from elsewhere, its child looked at before.
    auto& other = engine.CreateObject("Other");
    auto& below = engine.CreateObject("Below", &other);
    EXPECT_FLOAT_EQ(below.transform().rotation().w, 1);
    step(60);
    other.SetParent(&parent, /*keepWorldPose=*/false);
    parent.transform().setLocalRotation(Quat(1, 0, 0, 0));
    EXPECT_NEAR(below.transform().rotation().w, 1, 1e-5);
    EXPECT_FLOAT_EQ(below.transform().position().x, 60);
}

// A remembered turn must be the very turn a fresh LookAt gives, whatever changed in between:
// the target, the up, the parent's turn, the parent itself, or a target too close to turn by.
TEST(TransformPose, RememberedLookAtTurnsAsAFreshOneDoes) {
    Engine engine;
    auto& fresh = engine.CreateObject("FreshParent");
    auto& kept = engine.CreateObject("KeptParent");
    auto& plain = engine.CreateObject("Plain", &fresh);
    auto& memoised = engine.CreateObject("Memoised", &kept);
    Transform::LookAtMemo memo;
    const Quat quarter = glm::angleAxis(glm::radians(90.f), Vec3(0, 1, 0));
    const Vec3 up(0, 1, 0);
    struct Step {
        const char* what;
        Vec3 target;
        Vec3 up;
        Quat parentTurn;
        bool rootAfter;  // both objects leave their parents before this step
    };
    const std::vector<Step> steps = {
        {"first look", {3, 0, 4}, up, {1, 0, 0, 0}, false},
        {"same target again", {3, 0, 4}, up, {1, 0, 0, 0}, false},
        {"parent turned under the same direction", {3, 0, 4}, up, quarter, false},
        {"parent turned back", {3, 0, 4}, up, {1, 0, 0, 0}, false},
        {"another target", {-2, 1, 0.5f}, up, {1, 0, 0, 0}, false},
        {"target on the object: no turn", {0, 0, 0}, up, {1, 0, 0, 0}, false},
        {"straight up: the other up is taken", {0, 5, 0}, up, {1, 0, 0, 0}, false},
        {"another up", {-2, 1, 0.5f}, {1, 0, 0}, {1, 0, 0, 0}, false},
        {"negative zero in the direction", {-0.f, 0, 7}, up, {-1, -0.f, -0.f, -0.f}, false},
        {"made roots, same direction", {-0.f, 0, 7}, up, {1, 0, 0, 0}, true},
        {"a root, another target", {9, -1, -9}, up, {1, 0, 0, 0}, true},
    };
    for (const Step& step : steps) {
        if (step.rootAfter) {
            plain.SetParent(nullptr, /*keepWorldPose=*/false);
            memoised.SetParent(nullptr, /*keepWorldPose=*/false);
        } else {
            fresh.transform().setLocalRotation(step.parentTurn);
            kept.transform().setLocalRotation(step.parentTurn);
        }
        const std::uint64_t plainBefore = plain.transform().version();
        const std::uint64_t memoBefore = memoised.transform().version();
        plain.transform().LookAt(step.target, step.up);
        memoised.transform().LookAt(step.target, step.up, memo);
        const Quat a = plain.transform().localRotation(), b = memoised.transform().localRotation();
        EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << step.what;
        EXPECT_EQ(plain.transform().version() != plainBefore, memoised.transform().version() != memoBefore)
            << step.what;
    }
}

// setPosition leaves the world position filled in where that is safe; it must be what the
// matrix says, and later moves made before anyone looks must still reach it.
TEST(TransformPose, PositionLeftBySetPositionIsTheMatrixsOwn) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<Vec3> targets = {
        {0, 0, 0},   {-0.f, -0.f, -0.f}, {-0.f, 3, 0}, {12.5f, -0.f, -7.25f}, {1e-40f, -1e30f, 0.1f},
        {inf, 0, 1}, {nan, 2, 3},        {-3, 0, inf},
    };
    struct Parent {
        const char* what;
        bool exists;
        Pose pose;
    };
    const std::vector<Parent> parents = {
        {"no parent", false, {}},
        {"a plain parent", true, {{0, 0, 0}, {1, 0, 0, 0}, {1, 1, 1}}},
        {"a plain parent made of signed zeros", true, {{-0.f, 0, -0.f}, {-1, -0.f, -0.f, -0.f}, {1, 1, 1}}},
        {"a moved parent", true, {{4, -0.f, -2}, {1, 0, 0, 0}, {1, 1, 1}}},
        {"a turned parent", true, {{0, 0, 0}, glm::angleAxis(glm::radians(90.f), Vec3(0, 1, 0)), {1, 1, 1}}},
        {"a scaled parent", true, {{0, 0, 0}, {1, 0, 0, 0}, {2, 0.5f, -1}}},
    };
    const std::vector<Quat> ownTurns = {{1, 0, 0, 0}, glm::angleAxis(0.3f, Vec3(0, 1, 0)), {nan, 0, 0, 0}};
    for (const Parent& parent : parents)
        for (const Quat& turn : ownTurns)
            for (const Vec3& target : targets) {
                Engine engine;
                auto& grand = engine.CreateObject("Grand");
                auto& above = engine.CreateObject("Parent", &grand);
                if (parent.exists) Apply(above.transform(), parent.pose);
                auto& object = engine.CreateObject("Object", parent.exists ? &above : nullptr);
                Transform& t = object.transform();
                t.setLocalRotation(turn);
                const Vec3 expectedLocal = parent.exists ? Vec3(glm::inverse(GlmWorld(above)) * Vec4(target, 1))
                                                         : target;
                t.setPosition(target);
                const std::string where = std::string(parent.what) + ", target " + Hex(target.x) + " " + Hex(target.y) +
                                          " " + Hex(target.z) + ", own turn w " + Hex(turn.w);
                EXPECT_TRUE(SameBits(t.localPosition(), expectedLocal)) << where;
                // Asked before the matrix is built, then against it (glm's own product gives other
                // NaNs where the pose is not finite, so the transform's matrix is the measure).
                const Vec3 placed = t.position();
                EXPECT_TRUE(SameBits(placed, Vec3(t.localToWorld()[3]))) << where;

                // Moves nobody looked in between: the object's own, then its parent's.
                t.setPosition(target);
                t.setLocalPosition({5, 6, 7});
                const Vec3 moved = t.position();
                EXPECT_TRUE(SameBits(moved, Vec3(t.localToWorld()[3]))) << where << ", moved again";
                t.setPosition(target);
                grand.transform().setLocalPosition({1, 1, 1});
                const Vec3 carried = t.position();
                EXPECT_TRUE(SameBits(carried, Vec3(t.localToWorld()[3]))) << where << ", grandparent moved";

                // A turn keeps the position worked out, unless the turn before or after is not
                // finite, which spoils the matrix.
                for (const Vec3& look : {Vec3(7, 1, -3), Vec3(nan, 0, 0), Vec3(-2, 0, 9)}) {
                    Transform::LookAtMemo memo;
                    t.setPosition(target);
                    t.LookAt(look, Vec3(0, 1, 0), memo);
                    const Vec3 turned = t.position();
                    EXPECT_TRUE(SameBits(turned, Vec3(t.localToWorld()[3]))) << where << ", looked at " << look.x;
                }
            }
}

}  // namespace
