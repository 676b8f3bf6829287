/*
 * Checks how a camera maps points between world, viewport and screen, and how a brain picks one of
 * several virtual cameras to drive the real one. The projection tests call the camera directly and
 * run no frame, so a changed angle or transform has to show in the very next call. The brain tests
 * work through frames: they change virtual cameras, step the engine, then read the result from the
 * brain and from the real camera's transform. Each test gets its own engine from its fixture, so
 * no scene carries over.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/VirtualCamera.h"

using namespace platform;
using platform::testing::Step;

namespace {

// The tolerance applies per axis in whatever unit the vectors hold: world units, pixels or
// viewport fractions. At the default, a viewport x may be off by 0.001, which is one pixel on a
// screen 1000 wide.
void ExpectNear(const Vec3& a, const Vec3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// A 90-degree camera on a 1000 x 2000 screen: at 10 m the view spans 10 m across, 20 m up.
struct RenderCamera : ::testing::Test {
    Engine engine;
    Camera* camera = nullptr;
    RenderCamera() {
        engine.setScreenSize({1000, 2000});
        auto& o = engine.CreateObject("Main Camera");
        o.setTag("MainCamera");
        // Ten units back, so points on the world plane z = 0 lie at depth 10, where the half
        // extents are 5 across and 10 up.
        o.transform().setPosition({0, 0, -10});
        camera = o.AddComponent<Camera>();
        camera->fieldOfView = 90;
        camera->nearClipPlane = 0.5f;
    }
};

// Screen points count pixels from the lower left, with the depth along the view axis in z. For
// {-2.5, -5, 0} at depth 10, both offsets are half of the half extents 5 and 10, which gives a
// quarter of each side: 250 and 500.
TEST_F(RenderCamera, WorldToScreenAndViewportOnAKnownSetup) {
    struct Case {
        Vec3 world, screen;
    } cases[] = {
        {{0, 0, 0}, {500, 1000, 10}},      // centre
        {{5, 0, 0}, {1000, 1000, 10}},     // right edge
        {{0, 10, 0}, {500, 2000, 10}},     // top edge
        {{-2.5f, -5, 0}, {250, 500, 10}},  // lower left quarter
        {{0, 0, 10}, {500, 1000, 20}},     // farther away, still centred
        {{0, 0, -20}, {500, 1000, -10}},   // behind: negative depth
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.world.x << "," << c.world.y << "," << c.world.z);
        ExpectNear(camera->WorldToScreenPoint(c.world), c.screen);
        ExpectNear(camera->WorldToViewportPoint(c.world), {c.screen.x / 1000, c.screen.y / 2000, c.screen.z});
        // Only points in front of the camera are taken back to the world.
        if (c.screen.z > 0) ExpectNear(camera->ScreenToWorldPoint(c.screen), c.world);
    }
}

TEST_F(RenderCamera, AChangedFieldOfViewOrTurnTakesEffectAtOnce) {
    // The angle's tangent and the axes are kept between projections; a new angle or a turn
    // must not reuse them.
    ExpectNear(camera->WorldToViewportPoint({5, 0, 0}), {1.f, 0.5f, 10});
    camera->fieldOfView = 2 * 26.565051f;  // tan(half) = 0.5: the view halves
    ExpectNear(camera->WorldToViewportPoint({2.5f, 0, 0}), {1.f, 0.5f, 10});
    ExpectNear(camera->ViewportToWorldPoint({1.f, 0.5f, 10}), {2.5f, 0, 0});
    camera->transform().setEulerAngles({0, 90, 0});  // looking along +x; its right is -z
    ExpectNear(camera->WorldToViewportPoint({10, 0, -12.5f}), {1.f, 0.5f, 10});
}

TEST_F(RenderCamera, TurnedCameraAndTheDrawMatricesAgree) {
    camera->transform().setEulerAngles({0, 90, 0});  // now looking along +x; its right is -z
    ExpectNear(camera->WorldToViewportPoint({10, 0, -10}), {0.5f, 0.5f, 10});
    ExpectNear(camera->WorldToViewportPoint({10, 0, -15}), {1.f, 0.5f, 10});

    // What the GPU draws must land where the projection functions say.
    for (const Vec3 p : {Vec3(10, 2, -12), Vec3(30, -4, -3), Vec3(7, 1, -10)}) {
        // Clip w carries the depth, and dividing by it gives -1..1, which is then mapped to the
        // viewport's 0..1. For (10, 2, -12) the depth is 10 and the point lies 2 to the right, so
        // x is 2 / 5 = 0.4, or 0.7 in the viewport.
        const Vec4 clip = camera->viewProjectionMatrix() * Vec4(p, 1);
        const Vec3 vp = camera->WorldToViewportPoint(p);
        EXPECT_NEAR(clip.x / clip.w * 0.5f + 0.5f, vp.x, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w * 0.5f + 0.5f, vp.y, 1e-4f);
        EXPECT_NEAR(clip.w, vp.z, 1e-4f);
    }
}

TEST_F(RenderCamera, ScreenRayStartsOnTheNearPlaneAndPassesThroughThePoint) {
    const Ray ray = camera->ScreenPointToRay({750, 1500, 0});
    EXPECT_NEAR(ray.origin.z, -9.5f, 1e-4f);
    // The ray starts at the near plane, not at the eye, so that first stretch is taken off the
    // eye's distance to the target: about 11.46 - 0.57 = 10.88. This counts on a direction of unit
    // length.
    const Vec3 at10 = ray.GetPoint(glm::length(Vec3(2.5f, 5, 10)) - glm::length(ray.origin - Vec3(0, 0, -10)));
    ExpectNear(at10, {2.5f, 5, 0}, 1e-3f);
}

TEST_F(RenderCamera, MainPrefersTheTaggedCameraAndForgetsDestroyedOnes) {
    auto& other = engine.CreateObject("Minimap");
    auto* second = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::main(engine), camera);
    // No frame runs before the next lookup, so the destroyed camera must be gone from it at once.
    engine.Destroy(&camera->object());
    EXPECT_EQ(Camera::main(engine), second);
    other.SetActive(false);
    EXPECT_EQ(Camera::main(engine), nullptr);
}

struct RenderCameraBrain : ::testing::Test {
    Engine engine;
    Camera* camera;
    CameraBrain* brain;
    RenderCameraBrain() {
        auto& o = engine.CreateObject("Main Camera");
        camera = o.AddComponent<Camera>();
        brain = o.AddComponent<CameraBrain>();
    }
    VirtualCamera* Add(const char* name, Vec3 position, int priority) {
        auto& o = engine.CreateObject(name);
        o.transform().setPosition(position);
        auto* v = o.AddComponent<VirtualCamera>();
        v->priority = priority;
        return v;
    }
};

TEST_F(RenderCameraBrain, HighestPriorityGoesLiveAndAChangeBlendsOverHalfASecond) {
    auto* intro = Add("FirstCam", {0, 10, 0}, 20);
    auto* play = Add("SecondCam", {0, 4, -8}, 9);
    play->lens.nearClipPlane = 1.5f;
    Step(engine, 1);
    EXPECT_EQ(brain->liveCamera(), intro);
    ExpectNear(camera->transform().position(), {0, 10, 0});  // the first live camera is a cut

    intro->priority = 1;         // hand over to the play camera
    // The new camera counts as live as soon as the blend starts. Heights run from 10 to 4, and the
    // wide bounds below accept an eased blend as well as a linear one.
    Step(engine, 15, 1.f / 60);  // a quarter of a second: mid-blend
    EXPECT_EQ(brain->liveCamera(), play);
    EXPECT_TRUE(brain->isBlending());
    const Vec3 mid = camera->transform().position();
    EXPECT_GT(mid.y, 4.5f);
    EXPECT_LT(mid.y, 9.5f);

    // Together with the first 15 steps this makes 35 / 60 = 0.58 s, past the end of the blend.
    Step(engine, 20, 1.f / 60);
    EXPECT_FALSE(brain->isBlending());
    ExpectNear(camera->transform().position(), {0, 4, -8});
    EXPECT_FLOAT_EQ(camera->nearClipPlane, 1.5f);
}

TEST_F(RenderCameraBrain, DisabledOrDestroyedCamerasDropOutAndFollowTargetsAreTracked) {
    auto* a = Add("A", {0, 0, 0}, 10);
    auto* b = Add("B", {5, 0, 0}, 30);
    auto& target = engine.CreateObject("Target");
    target.transform().setPosition({3, 0, 3});
    a->follow = &target;
    a->followOffset = {0, 2, -4};
    a->lookAt = &target;
    Step(engine, 1);
    EXPECT_EQ(brain->liveCamera(), b);

    b->setEnabled(false);
    // Without a blend the switch is a cut, so a single step puts the camera exactly at target plus
    // offset: {3, 0, 3} + {0, 2, -4} = {3, 2, -1}.
    brain->blendTime = 0;
    Step(engine, 1);
    EXPECT_EQ(brain->liveCamera(), a);
    ExpectNear(camera->transform().position(), {3, 2, -1});
    ExpectNear(camera->transform().forward(), glm::normalize(Vec3(0, -2, 4)));

    engine.Destroy(&a->object());
    // B is still disabled, so with A destroyed no candidate is left.
    Step(engine, 2);
    EXPECT_EQ(brain->liveCamera(), nullptr);
}

TEST_F(RenderCameraBrain, EqualPrioritiesGoToTheNewestCamera) {
    Add("A", {0, 0, 0}, 10);
    auto* b = Add("B", {1, 0, 0}, 10);
    Step(engine, 1);
    EXPECT_EQ(brain->liveCamera(), b);
}

}  // namespace
