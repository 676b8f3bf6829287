/*
 * Moves trigger spheres and boxes through a grid of static boxes and compares the contacts
 * reported by hooks with overlaps computed directly. Each mover carries a ContactSet, which turns
 * begin and end hooks into a current set and counts hooks that arrive out of order. After every
 * frame, Gap measures each mover against all other shapes, and the test counts contacts missed and
 * contacts reported without overlap.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "PhysicsTestSupport.h"
#include "platform/ClassInfo.h"

using namespace platform;
using namespace platform::testing;

namespace {

// Keeps the set of colliders its object is in contact with, from the hooks alone.
class ContactSet : public Behaviour {
    PLATFORM_CLASS(ContactSet)
public:
    void OnTriggerBegin(Collider& other) override {
        if (!touching.insert(&other).second) ++faults;  // begin twice
    }
    void OnTriggerStay(Collider& other) override {
        if (!touching.count(&other)) ++faults;  // stay without begin
    }
    void OnTriggerEnd(Collider& other) override {
        if (!touching.erase(&other)) ++faults;  // end without begin
    }
    // Colliders are used only as keys here, never dereferenced or owned.
    std::set<Collider*> touching;
    int faults = 0;
};

const ClassInfo& ContactSet::StaticClass() {
    static const ClassInfo info = ClassBuilder<ContactSet>("ContactSet", &Behaviour::StaticClass()).Build();
    return info;
}

// The flag picks the formula in Gap, which reads sizes from the collider's bounds.
struct Shape {
    Collider* collider;
    bool sphere;
};

// Signed gap between two axis-aligned shapes: negative when they overlap.
float Gap(const Shape& a, const Shape& b) {
    const Bounds ba = a.collider->bounds(), bb = b.collider->bounds();
    if (!a.sphere && !b.sphere) {
        // Boxes are apart if any one axis separates them, so the largest axis gap decides. Centres
        // 3 apart on x with half sizes 1 and 0.5 give 1.5 there, whatever the overlap on y and z.
        float gap = -1e9f;
        for (int i = 0; i < 3; ++i)
            gap = std::max(gap, std::abs(ba.center[i] - bb.center[i]) - (ba.extents()[i] + bb.extents()[i]));
        return gap;
    }
    // Half the width of a sphere's bounds is its radius, so scaling is already included.
    if (a.sphere && b.sphere) return glm::length(ba.center - bb.center) - ba.extents().x - bb.extents().x;
    const Bounds& sphere = a.sphere ? ba : bb;
    const Bounds& box = a.sphere ? bb : ba;
    // Clamping the centre to the box gives the nearest point of the box; a centre inside is left
    // unchanged and the distance is 0.
    const Vec3 closest = glm::clamp(sphere.center, box.min(), box.max());
    const float outside = glm::length(sphere.center - closest);
    if (outside > 0) return outside - sphere.extents().x;
    // Centre inside the box: as deep as the nearest face, and more.
    const Vec3 d = box.extents() - glm::abs(sphere.center - box.center);
    // With half sizes of 1, a centre 0.2 off the middle along x and radius 0.5, the nearest face
    // is 0.8 away and the result is -1.3.
    return -std::min(d.x, std::min(d.y, d.z)) - sphere.extents().x;
}

TEST(PhysicsTrigger, ContactsMatchTheExactOverlapOfShapesInABusyCity) {
    Engine engine;
    Random& rng = engine.random();
    std::vector<Shape> statics, movers;
    for (int i = 0; i < 400; ++i) {
        const Vec3 size(rng.Range(0.5f, 3.f), rng.Range(0.5f, 3.f), rng.Range(0.5f, 3.f));
        // Props stand 4 apart in a 20 by 20 grid and are at most 3 wide, so they never touch each
        // other.
        SceneObject& prop = MakeBox(engine, "Prop", {float(i % 20) * 4 - 40, 0, float(i / 20) * 4 - 40}, size);
        statics.push_back({prop.GetComponent<Collider>(), false});
    }
    std::vector<Vec3> velocities;
    std::vector<ContactSet*> sets;
    for (int i = 0; i < 24; ++i) {
        const bool sphere = i % 2 == 0;
        const Vec3 at(rng.Range(-40.f, 40.f), rng.Range(-1.f, 1.f), rng.Range(-40.f, 40.f));
        SceneObject& mover = sphere ? MakeSphere(engine, "Slime", at, rng.Range(0.3f, 1.f))
                                    : MakeBox(engine, "Car", at, {1, 1, 2}, true);
        sets.push_back(mover.AddComponent<ContactSet>());
        movers.push_back({mover.GetComponent<Collider>(), sphere});
        velocities.push_back(Vec3(rng.Range(-0.3f, 0.3f), 0, rng.Range(-0.3f, 0.3f)));
    }

    int missed = 0, phantom = 0, checked = 0;
    for (int step = 0; step < 300; ++step) {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            Transform& t = movers[i].collider->transform();
            t.Translate(velocities[i]);
            // Growth compounds to about 2.46 times the first radius after 300 steps, so contacts
            // must follow size as well as position.
            if (movers[i].sphere) t.setLocalScale(t.localScale() * 1.003f);
        }
        engine.Frame(kStep);
        // The step saw the poses set before it; compare against exactly those.
        for (std::size_t i = 0; i < movers.size(); ++i) {
            auto expect = [&](const Shape& other) {
                const float gap = Gap(movers[i], other);
                const bool reported = sets[i]->touching.count(other.collider) > 0;
                // Gaps from -0.01 to 0.03 are accepted either way, so rounding or a small margin
                // at the surface does not count as an error.
                if (gap < -0.01f && !reported) ++missed;
                if (gap > 0.03f && reported) ++phantom;
                ++checked;
            };
            for (const Shape& s : statics) expect(s);
            // Each pair of movers is checked from both sides, since both carry a ContactSet and
            // both must report the contact.
            for (std::size_t j = 0; j < movers.size(); ++j)
                if (j != i) expect(movers[j]);
        }
    }
    int faults = 0;
    for (auto* s : sets) faults += s->faults;
    EXPECT_EQ(missed, 0) << "of " << checked;
    EXPECT_EQ(phantom, 0) << "of " << checked;
    EXPECT_EQ(faults, 0);
}

}  // namespace
