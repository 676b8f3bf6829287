// The scene-dressing behaviours.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "dressing/AA_ChangeColor.h"
#include "dressing/AA_MoveObject.h"
#include "dressing/AA_RotateOnPress.h"
#include "dressing/DisableMesh.h"
#include "dressing/EnableRandom.h"
#include "dressing/nearClipedit.h"
#include "platform/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/ui/InputField.h"

namespace game {
namespace {

using platform::Vec3;
// At this step 30 frames add up to half a second, which the press test below relies on.
constexpr float kFrame = 1.f / 60;

// The draw is random, so thirty seeds are tried: a child drawn twice and counted twice would leave
// one shown instead of two under some of them. The seed is printed with a failure so that the run
// can be repeated.
TEST(EnableRandom, ShowsTheAskedNumberAmongAllButTheLastChild) {
    for (std::uint64_t seed = 1; seed <= 30; ++seed) {
        platform::Engine engine(seed);
        auto& parent = engine.CreateObject("Group");
        for (int k = 0; k < 5; ++k) engine.CreateObject("Child", &parent);
        parent.AddComponent<EnableRandom>()->NumberOfObj = 2;
        engine.Frame(kFrame);
        int shown = 0;
        for (int k = 0; k < 4; ++k) shown += parent.child(k)->activeSelf() ? 1 : 0;
        EXPECT_EQ(shown, 2) << seed;
        EXPECT_FALSE(parent.child(4)->activeSelf()) << seed;
    }
}

// Of three children the last is left out, so two can be drawn although five are asked for.
TEST(EnableRandom, AskedForMoreThanItCanDrawShowsWhatItCanAndSaysSo) {
    platform::Engine engine(3);
    // The capture has to exist before the frame that logs the message.
    platform::log::Capture log;
    auto& parent = engine.CreateObject("Group");
    for (int k = 0; k < 3; ++k) engine.CreateObject("Child", &parent);
    auto* random = parent.AddComponent<EnableRandom>();
    random->NumberOfObj = 5;
    engine.Frame(kFrame);  // finishes instead of drawing forever
    EXPECT_EQ(random->numbers.size(), 2u);
    EXPECT_TRUE(parent.child(0)->activeSelf() && parent.child(1)->activeSelf());
    EXPECT_FALSE(parent.child(2)->activeSelf());
    EXPECT_TRUE(log.Contains("5 objects asked for, only 2 can be drawn"));
}

TEST(AA_ChangeColor, CyclesNineMaterialsOrAsManyAsItHas) {
    // More materials than the cycle uses, exactly nine, fewer, and a single one: the cycles are 9,
    // 9, 4 and 1 long.
    for (int count : {12, 9, 4, 1}) {
        SCOPED_TRACE(count);
        platform::Engine engine;
        auto& o = engine.CreateObject("Sign");
        auto* renderer = o.AddComponent<platform::MeshRenderer>(platform::PrimitiveMesh::Box);
        auto* colors = o.AddComponent<AA_ChangeColor>();
        for (int k = 0; k < count; ++k)
            colors->material.push_back(
                std::make_shared<platform::Material>(fmt::format("M{}", k), platform::Color::White()));
        engine.Frame(kFrame);
        const int cycle = std::min(count, 9);
        // Two full rounds, so the wrap is met twice. With 4 materials the calls expect 1, 2, 3, 0,
        // 1, 2, 3, 0; with 12 the ninth call goes back to 0 and not on to material 9.
        for (int call = 1; call <= 2 * cycle; ++call) {
            colors->NextColor();
            engine.Frame(kFrame);
            ASSERT_EQ(renderer->sharedMaterial(), colors->material[static_cast<std::size_t>(call % cycle)]) << call;
        }
    }
}

TEST(DisableMesh, HidesItsOwnMeshAndItsChildrenOnlyWhenAsked) {
    for (bool children : {false, true}) {
        platform::Engine engine;
        auto& o = engine.CreateObject("Wall");
        auto* own = o.AddComponent<platform::MeshRenderer>(platform::PrimitiveMesh::Box);
        auto& child = engine.CreateObject("Part", &o);
        auto* part = child.AddComponent<platform::MeshRenderer>(platform::PrimitiveMesh::Box);
        o.AddComponent<DisableMesh>()->DisableChildren = children;
        engine.Frame(kFrame);
        EXPECT_FALSE(own->enabled());
        EXPECT_EQ(part->enabled(), !children);
        // Only the renderer may be switched off; the child object itself stays active in both
        // cases.
        EXPECT_TRUE(child.activeSelf());
    }
}

TEST(nearClipedit, WritesTypedNumbersAndKeepsTheLastGoodOne) {
    platform::Engine engine;
    auto& camObject = engine.CreateObject("Cam");
    auto* cam = camObject.AddComponent<platform::VirtualCamera>();
    cam->lens.nearClipPlane = 0.3f;
    cam->lens.farClipPlane = 500.f;
    auto* nearField = engine.CreateObject("Near").AddComponent<platform::InputField>();
    auto* farField = engine.CreateObject("Far").AddComponent<platform::InputField>();
    auto* panel = engine.CreateObject("Panel").AddComponent<nearClipedit>();
    panel->cam = cam;
    panel->NearInput = nearField;
    panel->FarInput = farField;
    // The first frame fills the field from the lens, so the camera and both fields are wired up
    // before it.
    engine.Frame(kFrame);
    EXPECT_EQ(nearField->text(), "0.3");
    struct Case {
        const char* typed;
        float lens;
    };
    // The order matters: 2.5 sets the value that the four bad inputs after it must leave alone.
    // "1e3x" starts like a number and "nan" is one to many parsers, yet neither may reach the
    // lens. Spaces around a number are accepted.
    for (const Case c : {Case{"2.5", 2.5f}, Case{"abc", 2.5f}, Case{"", 2.5f}, Case{"1e3x", 2.5f}, Case{"nan", 2.5f},
                         Case{" 0.75 ", 0.75f}}) {
        nearField->setText(c.typed);
        engine.Frame(kFrame);
        EXPECT_FLOAT_EQ(cam->lens.nearClipPlane, c.lens) << c.typed;
        EXPECT_FLOAT_EQ(cam->lens.farClipPlane, 500.f);
    }
}

TEST(AA_PressControls, MoveAndTurnOnlyWhileHeld) {
    platform::Engine engine;
    auto& thing = engine.CreateObject("Thing");
    auto& target = engine.CreateObject("Target");
    target.transform().setPosition({3, 0, 4});
    auto* mover = engine.CreateObject("MoveButton").AddComponent<AA_MoveObject>();
    mover->moveObject = &thing;
    mover->target = &target;
    auto* turner = engine.CreateObject("TurnButton").AddComponent<AA_RotateOnPress>();
    turner->rotatedObject = &thing;
    turner->rotationSpeed = 90.f;
    // Frames without a press come first, to show that neither control acts by itself.
    for (int k = 0; k < 10; ++k) engine.Frame(kFrame);
    EXPECT_EQ(thing.transform().position(), Vec3(0));
    mover->OnPointerDown();
    turner->OnPointerDown();
    for (int k = 0; k < 30; ++k) engine.Frame(kFrame);  // half a second
    mover->OnPointerUp();
    turner->OnPointerUp();
    // The target moves after the release, so a mover that still ran would be seen leaving (3, 0,
    // 4).
    target.transform().setPosition({9, 0, 9});
    for (int k = 0; k < 30; ++k) engine.Frame(kFrame);
    EXPECT_EQ(thing.transform().position(), Vec3(3, 0, 4));
    // About the downward axis: a turn to the left, -45 degrees of yaw in half a second.
    EXPECT_NEAR(thing.transform().eulerAngles().y, 360.f - 45.f, 1.5f);
}

}  // namespace
}  // namespace game
