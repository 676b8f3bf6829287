/*
 * Runs bodies through whole frames and checks velocity and position against values worked out by
 * hand. The cases cover free fall, forces, resting contact, kinematic and frozen bodies, and
 * removal of the body while its collider stays. Setters and forces are often checked before the
 * next frame, so they have to show at once, not after a step.
 */
#include <gtest/gtest.h>

#include "PhysicsTestSupport.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

using namespace platform;
using namespace platform::testing;

namespace {

TEST(PhysicsRigidbody, FallsUnderGravityAndAnImpulseChangesItsVelocity) {
    Engine engine;
    SceneObject& ball = MakeBox(engine, "Ball", {0, 100, 0}, {1, 1, 1});
    auto* rb = ball.AddComponent<Rigidbody>();
    rb->setMass(2.f);
    Frames(engine, 50);  // one second
    EXPECT_NEAR(rb->velocity().y, -9.81f, 0.05f);
    // Exact free fall drops 4.905 in one second. Fixed steps drift from that: updating velocity
    // before position would give about 5.003, which the tolerance allows.
    EXPECT_NEAR(ball.transform().position().y, 100 - 0.5f * 9.81f, 0.15f);
    EXPECT_NEAR(ball.transform().position().x, 0.f, 1e-4f);

    rb->AddForce({0, 20, 0}, ForceMode::Impulse);  // 20 / 2 kg = 10 up
    EXPECT_NEAR(rb->velocity().y, -9.81f + 10.f, 0.05f);
    rb->AddForce({3, 0, 0}, ForceMode::VelocityChange);
    EXPECT_NEAR(rb->velocity().x, 3.f, 1e-4f);

    rb->setUseGravity(false);
    // Turning gravity off keeps the speed already gained, so it is cleared too; otherwise the ball
    // would drift on.
    rb->setVelocity({0, 0, 0});
    const float y = ball.transform().position().y;
    Frames(engine, 10);
    EXPECT_NEAR(ball.transform().position().y, y, 1e-4f);
}

TEST(PhysicsRigidbody, RestsOnASolidFloorAndKinematicBodiesIgnoreForces) {
    Engine engine;
    MakeBox(engine, "Floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& crate = MakeBox(engine, "Crate", {0, 3, 0}, {1, 1, 1});
    crate.AddComponent<Rigidbody>();
    SceneObject& lift = MakeBox(engine, "Lift", {5, 3, 0}, {1, 1, 1});
    auto* liftBody = lift.AddComponent<Rigidbody>();
    liftBody->setIsKinematic(true);
    liftBody->AddForce({0, 100, 0}, ForceMode::Impulse);
    Frames(engine, 150);
    // The floor's top is at 0 and the crate's half height is 0.5. Falling 2.5 units takes about
    // 0.7 seconds, leaving most of the 3 seconds to settle.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.05f);
    EXPECT_NEAR(lift.transform().position().y, 3.f, 1e-5f);
}

TEST(PhysicsRigidbody, RemovedAtRunTimeLeavesThePropAsAPlainCollider) {
    Engine engine;
    SceneObject& prop = MakeBox(engine, "Prop", {0, 10, 0}, {1, 1, 1});
    auto* rb = prop.AddComponent<Rigidbody>();
    Frames(engine, 10);
    const float y = prop.transform().position().y;
    EXPECT_LT(y, 10.f);

    // Destroys the component alone; the object and its collider must remain and stop falling.
    engine.Destroy(rb);
    Frames(engine, 10);
    EXPECT_EQ(prop.GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(engine.physics().stats().bodies, 0u);
    EXPECT_NEAR(prop.transform().position().y, y, 1e-5f);
    auto hit = engine.physics().Raycast({0, 0, 0}, {0, 1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, &prop);

    // Moved by hand from now on, it still reports trigger contacts.
    SceneObject& slime = MakeSphere(engine, "Slime", {3, y, 0}, 0.5f);
    auto* hooks = slime.AddComponent<TriggerRecorder>();
    for (int i = 0; i < 10; ++i) {
        prop.transform().Translate({0.3f, 0, 0});
        engine.Frame(kStep);
    }
    // The slime's near side is at x = 2.5. The prop's front face, 0.5 ahead of its centre, passes
    // it on the seventh move, at 2.6, and the prop still overlaps after the tenth, so there is one
    // begin.
    EXPECT_EQ(hooks->count("begin"), 1);
}

TEST(PhysicsRigidbody, FrozenAxesAndPositionSetter) {
    Engine engine;
    SceneObject& puck = MakeBox(engine, "Puck", {0, 5, 0}, {1, 1, 1});
    auto* rb = puck.AddComponent<Rigidbody>();
    // Freezing Y is what holds the puck up, as gravity stays on; X remains free and covers 1 unit
    // in 50 frames.
    rb->setConstraints(FreezePositionY | FreezeRotation);
    rb->setVelocity({1, 0, 0});
    Frames(engine, 50);
    EXPECT_NEAR(puck.transform().position().y, 5.f, 1e-3f);
    EXPECT_NEAR(puck.transform().position().x, 1.f, 0.02f);

    // The freeze stops the simulation from moving Y, not the setter, and the next frame must keep
    // the new height.
    rb->setPosition(rb->position() + Vec3(0, 0.01f, 0));
    EXPECT_NEAR(puck.transform().position().y, 5.01f, 1e-4f);
    Frames(engine, 1);
    EXPECT_NEAR(puck.transform().position().y, 5.01f, 1e-3f);
}

}  // namespace
