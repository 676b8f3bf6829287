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

}  // namespace
