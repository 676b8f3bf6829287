// The per-engine lists of live components that the renderer and the UI read every frame in
// place of walking the scene: they follow activation, enabling and destruction, and belong to
// one engine.
#include <algorithm>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/WorldText.h"

namespace {

using namespace platform;

template <class T>
bool Listed(const Engine& engine, const Component* c) {
    const auto& live = engine.Active<T>();
    return std::find(live.begin(), live.end(), c) != live.end();
}

struct ListCase {
    const char* name;
    std::function<Component*(SceneObject&)> add;
    std::function<bool(const Engine&, const Component*)> listed;
};

TEST(ActiveComponentList, FollowsActivationEnablingAndDestruction) {
    const ListCase cases[] = {
        {"RenderSettings", [](SceneObject& o) { return o.AddComponent<RenderSettings>(); }, Listed<RenderSettings>},
        {"WorldText", [](SceneObject& o) { return o.AddComponent<WorldText>(); }, Listed<WorldText>},
        {"Canvas", [](SceneObject& o) { return o.AddComponent<Canvas>(); }, Listed<Canvas>},
        {"Renderer", [](SceneObject& o) { return o.AddComponent<MeshRenderer>(PrimitiveMesh::Box); }, Listed<Renderer>},
    };
    for (const auto& c : cases) {
        Engine engine;
        SceneObject& parent = engine.CreateObject("Parent");
        SceneObject& o = engine.CreateObject("Item", &parent);
        Component* component = c.add(o);
        EXPECT_TRUE(c.listed(engine, component)) << c.name << " when added";
        parent.SetActive(false);
        EXPECT_FALSE(c.listed(engine, component)) << c.name << " under an inactive parent";
        parent.SetActive(true);
        EXPECT_TRUE(c.listed(engine, component)) << c.name << " when its parent comes back";
        component->setEnabled(false);
        EXPECT_FALSE(c.listed(engine, component)) << c.name << " when disabled";
        component->setEnabled(true);
        SceneObject& other = engine.CreateObject("Other");
        Component* second = c.add(other);
        engine.Destroy(&o);
        engine.Frame(1.f / 60);
        EXPECT_FALSE(c.listed(engine, component)) << c.name << " once destroyed";
        EXPECT_TRUE(c.listed(engine, second)) << c.name << ": the survivor keeps its place";
    }
}

TEST(ActiveComponentList, BelongsToItsEngine) {
    {
        Engine first;
        first.CreateObject("Settings").AddComponent<RenderSettings>();
        first.setScreenSize({540, 960});
        EXPECT_NE(RenderSettings::Current(first), nullptr);
    }
    Engine second;
    EXPECT_TRUE(second.Active<RenderSettings>().empty());
    EXPECT_EQ(RenderSettings::Current(second), nullptr);
    EXPECT_EQ(second.screenSize(), Vec2(1080, 1920));  // headless reference size again
}

// The list keeps no order, but canvases of one sort order still draw in hierarchy order.
TEST(ActiveComponentList, CanvasesOfOneSortOrderGoInHierarchyOrder) {
    Engine engine;
    SceneObject& a = engine.CreateObject("A");
    SceneObject& b = engine.CreateObject("B");
    SceneObject& c = engine.CreateObject("C");
    for (SceneObject* o : {&a, &b, &c}) o->AddComponent<Canvas>();
    c.GetComponent<Canvas>()->sortOrder = -1;
    // Switching A off and on moves it to the end of the live list.
    a.SetActive(false);
    a.SetActive(true);
    const auto items = CollectUi(engine);
    std::vector<const SceneObject*> order;
    for (const auto& item : items) order.push_back(item.object);
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], &c);
    EXPECT_EQ(order[1], &a);
    EXPECT_EQ(order[2], &b);
}

}  // namespace
