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
        return *o.AddComponent<MeshRenderer>(MeshKind::Box);
    }
    std::size_t Drawn() const {
        std::size_t n = 0;
        for (const auto& r : planner.ranges()) n += r.count;
        return n;
    }
};

TEST_F(FramePlanTest, DrawsWhatIsInViewAndBigEnough) {
    struct Case { const char* what; Vec3 at; float size; bool drawn; };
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

}  // namespace
