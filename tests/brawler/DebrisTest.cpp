// Debris flying home to the monster, and the absorber that swallows it.
#include "BrawlerFixture.h"
#include "brawler/breakingScript.h"
#include "platform/BuildFlags.h"
#include "platform/physics/SphereCollider.h"

namespace game::testing {
namespace {

using platform::Vec3;

class DebrisTest : public BrawlerFixture {
protected:
    // The object is named Monster but tagged Player, and its sphere has a radius of half a unit
    // around its own position.
    platform::SceneObject& Target(Vec3 at) {
        auto& t = engine_.CreateObject("Monster");
        t.setTag("Player");
        t.transform().setPosition(at);
        t.AddComponent<platform::SphereCollider>(Vec3(0), 0.5f);
        return t;
    }
};

TEST_F(DebrisTest, APieceFliesHomeAndVanishesOnlyOnceCollected) {
    auto& crate = MakeCrate(0);
    auto& monster = Target({0, 0.5f, 0});
    // An unbroken crate keeps its pieces inactive, so the piece has to be switched on before the
    // next frame for it to take part in the updates.
    crate.child(0)->SetActive(true);
    auto* piece = crate.child(0)->GetComponent<Debri>();
    Step();
    piece->OnTriggerBegin(*monster.GetComponent<platform::Collider>());
    StepSeconds(0.5);
    EXPECT_NE(engine_.FindByPath("Crate/Piece0"), nullptr) << "touching before collect leaves it be";

    monster.transform().setPosition({0, 0.5f, 10});
    Step(2);
    // Smoothness acts as a speed in units per second: the six frames measured below must bring the
    // piece 20 * 6 * kFrame units closer. It is set by hand so that the distance does not hang on
    // a default.
    piece->smoothness = 20.f;
    piece->collect(&monster);
    EXPECT_TRUE(piece->object().GetComponent<platform::MeshCollider>()->isTrigger());
    // One frame has to pass before the rigidbody is gone. The distance is measured after it, so
    // the count covers six whole frames of flight.
    Step();
    EXPECT_EQ(piece->object().GetComponent<platform::Rigidbody>(), nullptr);
    const float before = glm::length(monster.transform().position() - piece->transform().position());
    Step(6);
    const float after = glm::length(monster.transform().position() - piece->transform().position());
    EXPECT_NEAR(before - after, 20.f * 6 * kFrame, 1e-3f);
    StepSeconds(1.0);
    EXPECT_EQ(engine_.FindByPath("Crate/Piece0"), nullptr) << "it reached the monster and shrank away";
}

TEST_F(DebrisTest, APieceWhoseTargetIsGoneStopsWhereItIs) {
    auto& crate = MakeCrate(0);
    auto& monster = Target({0, 0.5f, 10});
    crate.child(0)->SetActive(true);
    auto* piece = crate.child(0)->GetComponent<Debri>();
    Step();
    piece->collect(&monster);
    Step(3);
    engine_.Destroy(&monster);
    // The position is read after the frame that removes the monster, so a last move made during
    // that frame is not mistaken for drifting. From then on the comparison can be exact, because a
    // stopped piece is not moved at all.
    Step();
    const Vec3 at = piece->transform().position();
    Step(10);
    EXPECT_EQ(piece->transform().position(), at);
    EXPECT_FALSE(piece->homing());
}

TEST_F(DebrisTest, GrowingTwiceWithinItsTweenGrowsOnce) {
    auto& o = engine_.CreateObject("Absorber");
    auto* absorber = o.AddComponent<breakingScript>();
    Step();
    absorber->grow(nullptr);
    // The first growth is still running here. One growth adds 0.85, from 1 to 1.85, while two that
    // both counted would end at 2.7.
    StepSeconds(0.1);
    absorber->grow(nullptr);
    StepSeconds(0.4);
    EXPECT_NEAR(o.transform().localScale().x, 1.85f, 1e-4f);

    // The G key grows it in a development build only.
    engine_.input().SetKey("G", true);
    // The key is down for a single frame, which adds one more growth in a development build: 1.85
    // + 0.85 = 2.7.
    Step();
    engine_.input().SetKey("G", false);
    StepSeconds(0.4);
    EXPECT_NEAR(o.transform().localScale().x, platform::kDevelopmentBuild ? 2.7f : 1.85f, 1e-4f);
}

TEST_F(DebrisTest, TheAbsorberSwallowsLooseDebrisWhileAbsorbing) {
    auto& o = engine_.CreateObject("Absorber");
    o.AddComponent<platform::SphereCollider>(Vec3(0), 1.f)->setIsTrigger(true);
    auto* absorber = o.AddComponent<breakingScript>();
    auto& crate = MakeCrate(0);
    crate.transform().setPosition({0, 0, 0});
    // With the box off and the piece on, the crate is in the state a breaking blow leaves it in,
    // without needing a player to strike it.
    crate.GetComponent<platform::BoxCollider>()->setEnabled(false);
    auto* collider = crate.child(0)->GetComponent<platform::MeshCollider>();
    crate.child(0)->SetActive(true);
    Step();
    absorber->OnTriggerBegin(*collider);  // not absorbing: nothing happens
    EXPECT_EQ(crate.child(0)->parent(), &crate);
    absorber->absorb = true;
    absorber->OnTriggerBegin(*collider);
    Step();
    // An assertion that ends the test, because the lines below reach into the first child.
    ASSERT_EQ(o.childCount(), 1);
    EXPECT_FALSE(o.child(0)->GetComponent<platform::MeshCollider>()->enabled());
    StepSeconds(0.4);
    EXPECT_NEAR(o.child(0)->transform().localScale().x, 0.f, 1e-4f);
}

}  // namespace
}  // namespace game::testing
