// Moving objects out of a long sibling list (a prop swallowed out of the city) keeps the order
// of those left behind, and every object still finds its own place.
#include <vector>

#include <gtest/gtest.h>

#include "platform/Engine.h"

namespace {

using namespace platform;

TEST(SiblingOrder, DetachingKeepsTheOthersInOrder) {
    Engine engine;
    SceneObject& city = engine.CreateObject("City");
    SceneObject& mouth = engine.CreateObject("Mouth");
    std::vector<SceneObject*> props;
    for (int i = 0; i < 40; ++i) props.push_back(&engine.CreateObject("Prop", &city));
    // Out of order, from both ends and the middle; one is destroyed on the way.
    const int taken[] = {5, 39, 0, 20, 21, 6, 38, 1};
    for (int i : taken) props[i]->SetParent(&mouth, true);
    engine.Destroy(props[30]);
    std::vector<SceneObject*> left;
    for (int i = 0; i < 40; ++i)
        if (std::find(std::begin(taken), std::end(taken), i) == std::end(taken) && i != 30) left.push_back(props[i]);
    ASSERT_EQ(city.childCount(), static_cast<int>(left.size()));
    for (int k = 0; k < city.childCount(); ++k) {
        EXPECT_EQ(city.child(k), left[k]) << k;
        EXPECT_EQ(left[k]->siblingIndex(), k);
    }
    // The swallowed ones sit under the mouth in the order they went in, and can come back.
    for (int k = 0; k < mouth.childCount(); ++k) EXPECT_EQ(mouth.child(k), props[taken[k]]);
    props[20]->SetParent(&city, true);
    EXPECT_EQ(city.child(city.childCount() - 1), props[20]);
    EXPECT_EQ(props[20]->siblingIndex(), city.childCount() - 1);
    EXPECT_EQ(mouth.child(3), props[21]);
}

// Objects taken out of the middle leave slots that nothing may see: a walk of the scene, the
// parent's own destruction and the parent's next child all meet only live objects.
TEST(SiblingOrder, TakenSlotsAreNeverSeen) {
    Engine engine;
    SceneObject& city = engine.CreateObject("City");
    SceneObject& mouth = engine.CreateObject("Mouth");
    std::vector<SceneObject*> props;
    for (int i = 0; i < 10; ++i) props.push_back(&engine.CreateObject("Prop", &city));
    for (int i : {2, 3, 7}) props[i]->SetParent(&mouth, true);
    int seen = 0;
    engine.visit([&](SceneObject&) { ++seen; });
    EXPECT_EQ(seen, 2 + 10);
    SceneObject& late = engine.CreateObject("Late", &city);
    props[5]->SetParent(&mouth, true);
    EXPECT_EQ(city.childCount(), 7);
    EXPECT_EQ(city.child(6), &late);
    EXPECT_EQ(late.siblingIndex(), 6);
    props[8]->SetParent(&mouth, true);
    engine.Destroy(&city);
    engine.Frame(1.f / 60);
    ASSERT_EQ(engine.roots().size(), 1u);
    EXPECT_EQ(mouth.childCount(), 5);
    EXPECT_EQ(mouth.child(4), props[8]);
}

}  // namespace
