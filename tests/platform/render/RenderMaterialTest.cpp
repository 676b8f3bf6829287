/*
 * Checks how renderers share materials, how the library answers for an unknown name, and how
 * bounds and the engine's list of live renderers follow an object's state. Each test builds its
 * own Engine, and the library is obtained from that engine rather than from a global.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/MaterialLibrary.h"
#include "content/Models.h"
#include "platform/render/MeshRenderer.h"

using namespace platform;

namespace {

TEST(RenderMaterials, SharedMaterialsAndOwnCopies) {
    Engine engine;
    auto& library = MaterialLibrary::Of(engine);
    EXPECT_EQ(&library, &MaterialLibrary::Of(engine));
    auto green = library.Get("Gold");
    auto* a = engine.CreateObject("A").AddComponent<MeshRenderer>(PrimitiveMesh::Box, green);
    auto* b = engine.CreateObject("B").AddComponent<MeshRenderer>(PrimitiveMesh::Box, green);

    // The own copy changes one renderer only, and stays the same copy on later calls.
    auto own = a->material();
    own->color = Color(1, 0, 0, 1);
    EXPECT_EQ(a->material(), own);
    // Renderer b was given the same pointer as a, so it shows whether the red went into a copy or
    // into the shared material.
    EXPECT_EQ(b->sharedMaterial(), green);
    EXPECT_NE(green->color, Color(1, 0, 0, 1));

    // Swapping the whole array (an obstacle going see-through) and back.
    const auto original = b->materials();
    b->setMaterials({library.Get("SeeThrough"), library.Get("SeeThrough")});
    EXPECT_TRUE(b->sharedMaterial()->transparent);
    b->setMaterials(original);
    EXPECT_EQ(b->sharedMaterial(), green);
}

TEST(RenderMaterials, UnknownNameIsReportedAndStandsInVisibly) {
    Engine engine;
    log::Capture capture;
    auto m = MaterialLibrary::Of(engine).Get("NoSuchMaterial");
    ASSERT_TRUE(m);
    EXPECT_TRUE(capture.Contains("NoSuchMaterial"));
    EXPECT_EQ(MaterialLibrary::Of(engine).Find("NoSuchMaterial"), m);
}

TEST(RenderMaterials, WorldBoundsFollowTheTransform) {
    Engine engine;
    auto& o = engine.CreateObject("Tower");
    o.transform().setPosition({10, 0, 5});
    o.transform().setLocalScale({4, 20, 6});
    o.transform().setEulerAngles({0, 90, 0});
    auto* r = o.AddComponent<MeshRenderer>(game::models::Building());
    const Bounds b = r->worldBounds();
    // The object stands at y 0 and is 20 high, so a centre at 10 means the model rests on its
    // origin.
    EXPECT_NEAR(b.center.y, 10.f, 1e-4f);
    EXPECT_NEAR(b.size.x, 6.f, 1e-4f);  // turned: depth and width swap
    EXPECT_NEAR(b.size.z, 4.f, 1e-4f);
    EXPECT_NEAR(b.size.y, 20.f, 1e-4f);
    // The list is held by reference, so the second search sees the removal without asking the
    // engine again.
    const auto& live = engine.Active<Renderer>();
    EXPECT_NE(std::find(live.begin(), live.end(), r), live.end());
    r->setEnabled(false);
    EXPECT_EQ(std::find(live.begin(), live.end(), r), live.end());
}

}  // namespace
