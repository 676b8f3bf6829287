// The CPU half of drawing a frame, without any window: what is culled, which suns light the
// scene, and how far night has fallen.
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/FramePlan.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"

namespace {

using namespace platform;

struct FramePlanTest : ::testing::Test {
    Engine engine;
    FramePlanner planner;
    FramePlanTest() {
        auto& eye = engine.CreateObject("Main Camera");
        eye.setTag("MainCamera");
        eye.transform().setPosition({0, 0, -10});  // looking along +z
        eye.AddComponent<Camera>();
    }
    MeshRenderer& Box(Vec3 at, float size = 1.f) {
        auto& o = engine.CreateObject("Box");
        o.transform().setPosition(at);
        o.transform().setLocalScale(Vec3(size));
        return *o.AddComponent<MeshRenderer>(PrimitiveMesh::Box);
    }
    std::size_t Drawn() const {
        std::size_t n = 0;
        for (const auto& r : planner.ranges()) n += r.count;
        return n;
    }
};

TEST_F(FramePlanTest, DrawsWhatIsInViewAndBigEnough) {
    struct Case {
        const char* what;
        Vec3 at;
        float size;
        bool drawn;
    };
    const Case cases[] = {
        {"in front", {0, 0, 10}, 1, true},
        {"behind the camera", {0, 0, -30}, 1, false},
        {"far off to the side", {200, 0, 10}, 1, false},
        {"beyond the fog", {0, 0, 400}, 1, false},
        {"a speck far away", {0, 0, 150}, 0.01f, false},
    };
    for (const auto& c : cases) {
        MeshRenderer& r = Box(c.at, c.size);
        planner.Plan(engine, 540, 960);
        EXPECT_EQ(Drawn(), c.drawn ? 1u : 0u) << c.what;
        EXPECT_EQ(planner.stats().culled, c.drawn ? 0 : 1) << c.what;
        engine.Destroy(&r.object());
    }
}

TEST_F(FramePlanTest, TheTwoStrongestSunsLightTheSceneAndDimSunsBringNight) {
    auto sun = [&](float intensity) {
        auto& o = engine.CreateObject("Sun");
        return o.AddComponent<Light>(LightType::Directional, Color::White(), intensity);
    };
    sun(0.2f);
    Light* strong = sun(1.f);
    sun(0.5f);
    planner.Plan(engine, 540, 960);
    EXPECT_NEAR(planner.view().lightColor[0].x, 0.85f, 1e-4f);  // the strongest first
    EXPECT_NEAR(planner.view().lightColor[1].x, 0.5f * 0.85f, 1e-4f);
    EXPECT_FLOAT_EQ(planner.view().night, 0.f);

    strong->intensity = 0.05f;  // a night level dims its suns
    for (Light* l : engine.Active<Light>()) l->intensity = std::min(l->intensity, 0.05f);
    planner.Plan(engine, 540, 960);
    EXPECT_GT(planner.view().night, 0.9f);

    // Settings may also fix the night amount outright.
    engine.CreateObject("Settings").AddComponent<RenderSettings>()->nightAmount = 0.25f;
    planner.Plan(engine, 540, 960);
    EXPECT_FLOAT_EQ(planner.view().night, 0.25f);
}

// Meshes are data: what a mesh says about itself decides its program, its shadow and whether
// it draws at all, and instances of one mesh share a range.
TEST_F(FramePlanTest, MeshesChooseTheirProgramShadowAndBatch) {
    MeshGeometry cube;
    cube.AddBox({0, 0.5f, 0}, {1, 1, 1});
    struct Case {
        const char* what;
        MeshOptions options;
        bool geometry;
        ShadingProgram program;
        int shadows;
    };
    const Case cases[] = {
        {"lit with a shadow", {MeshShading::Lit, false, true}, true, ShadingProgram::Lit, 2},
        {"a facade without one", {MeshShading::Facade, false, false}, true, ShadingProgram::Facade, 0},
        {"a soft body always has one", {MeshShading::Soft, false, false}, true, ShadingProgram::Soft, 2},
        {"a placeholder draws only its parts", {}, false, ShadingProgram::Lit, 0},
    };
    for (const auto& c : cases) {
        const MeshPtr mesh =
            Mesh::Create(c.what, c.geometry ? cube : MeshGeometry{}, Bounds{{0, 0.5f, 0}, {1, 1, 1}}, c.options);
        std::vector<SceneObject*> made;
        for (float x : {-1.5f, 1.5f}) {
            auto& o = engine.CreateObject("Thing");
            o.transform().setPosition({x, 0, 10});
            o.AddComponent<MeshRenderer>(mesh);
            made.push_back(&o);
        }
        made[0]->GetComponent<MeshRenderer>()->parts.push_back({{0, 1, 0}, Vec3(0.2f), Color::White(), 0.5f, 0});
        planner.Plan(engine, 540, 960);
        std::size_t ofMesh = 0;
        for (const auto& r : planner.ranges())
            if (r.mesh == mesh.get()) {
                EXPECT_EQ(r.program, c.program) << c.what;
                EXPECT_EQ(r.count, 2u) << c.what << ": one range for both";
                ofMesh += r.count;
            }
        EXPECT_EQ(ofMesh, c.geometry ? 2u : 0u) << c.what;
        EXPECT_EQ(Drawn(), ofMesh + 1) << c.what << ": and the part";
        EXPECT_EQ(planner.stats().shadows, c.shadows) << c.what;
        for (SceneObject* o : made) engine.Destroy(o);
    }
}

// Ground sheets stacked a little apart (a pavement over a road over a lawn) are drawn from the
// top down, whatever their size or where their centres lie, so each hides what is under it.
TEST_F(FramePlanTest, StackedSheetsAreDrawnFromTheTopDown) {
    SceneObject* eye = engine.FindWithTag("MainCamera");
    ASSERT_NE(eye, nullptr);
    eye->transform().setPosition({0, 12, -10});
    eye->transform().LookAt({0, 0, 10});
    struct Sheet {
        const char* name;
        Vec3 at;
        Vec3 size;
    };
    const Sheet sheets[] = {
        {"lawn", {0, -0.1f, 0}, {600, 1, 600}},      // huge, centred near the camera
        {"pavement", {20, 0.15f, 40}, {30, 1, 30}},  // small and far, but on top
        {"road", {0, 0.01f, 150}, {8, 1, 300}},
    };
    for (const Sheet& k : sheets) {
        auto& o = engine.CreateObject(k.name);
        o.transform().setPosition(k.at);
        o.transform().setLocalScale(k.size);
        o.AddComponent<MeshRenderer>(PrimitiveMesh::Plane);
    }
    planner.Plan(engine, 540, 960);
    std::vector<float> heights;
    for (const auto& r : planner.ranges())
        if (r.mesh == Mesh::Get(PrimitiveMesh::Plane).get())
            for (std::size_t i = 0; i < r.count; ++i) heights.push_back(planner.instances()[r.first + i].model[3].y);
    EXPECT_EQ(heights, (std::vector<float>{0.15f, 0.01f, -0.1f}));
}

// The sky is drawn only where the ground does not cover the view.
TEST_F(FramePlanTest, TheSkyIsLeftOutWhenTheGroundFillsTheView) {
    SceneObject* eye = engine.FindWithTag("MainCamera");
    ASSERT_NE(eye, nullptr);
    struct Case {
        const char* what;
        Vec3 from, to;
        bool skyHidden;
    };
    const Case cases[] = {
        {"looking down on the street", {0, 30, -10}, {0, 0, 10}, true},
        {"looking along the street", {0, 2, -10}, {0, 2, 10}, false},
        {"down, but the top edge reaches past the ground", {0, 30, -10}, {0, 0, 200}, false},
        {"from below the ground", {0, -5, -10}, {0, -30, 10}, false},
    };
    for (const Case& c : cases) {
        eye->transform().setPosition(c.from);
        eye->transform().LookAt(c.to);
        planner.Plan(engine, 540, 960);
        EXPECT_EQ(planner.view().skyHidden, c.skyHidden) << c.what;
    }
    engine.CreateObject("Settings").AddComponent<RenderSettings>()->drawGround = false;
    eye->transform().setPosition({0, 30, -10});
    eye->transform().LookAt({0, 0, 10});
    planner.Plan(engine, 540, 960);
    EXPECT_FALSE(planner.view().skyHidden) << "no ground sheet to fill it";
}

// A picture drawn at half the window's resolution keeps the same small things: they go by
// their size on screen.
TEST_F(FramePlanTest, SmallThingsGoBySizeOnScreenNotInAScaledPicture) {
    Box({0, 0, 90}, 0.12f);  // about one pixel across at 960 rows, half that at 480
    planner.Plan(engine, 540, 960);
    EXPECT_EQ(Drawn(), 1u);
    planner.Plan(engine, 270, 480, 0.5f);
    EXPECT_EQ(Drawn(), 1u) << "half the rows, each standing for two on screen";
    planner.Plan(engine, 270, 480);
    EXPECT_EQ(Drawn(), 0u) << "a window of 480 rows";
}

}  // namespace
