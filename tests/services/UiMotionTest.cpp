// Button pulses and presses, and material flashes.
#include <algorithm>
#include <cmath>
#include <tuple>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "services/ButtonAnimation.h"
#include "services/SimpleFlash.h"

namespace game {
namespace {

using platform::Engine;
using platform::Vec3;
using platform::testing::Step;
using platform::testing::StepSeconds;

TEST(UiMotion, PulseSwellsAroundTheRestScaleAndPressesStepToTheClickedSize) {
    Engine engine;
    auto& button = engine.CreateObject("Button");
    auto* anim = button.AddComponent<ButtonAnimation>();
    anim->clickedSize = Vec3(0.8f);
    anim->buttonMoveSpeed = 2.f;
    // Both start outside the range of the pulse, so the first frame replaces them.
    float highest = 0, lowest = 10;
    for (int i = 0; i < 60 * 7; ++i) {  // a little over one period of 2 pi seconds
        engine.Frame(1.f / 60);
        highest = std::max(highest, button.transform().localScale().x);
        lowest = std::min(lowest, button.transform().localScale().x);
    }
    // The pulse moves a tenth either side of a rest scale of 1. Seven seconds exceed the period of
    // about 6.28 s, so both extremes are met whatever the starting phase.
    EXPECT_NEAR(highest, 1.1f, 0.01f);
    EXPECT_NEAR(lowest, 0.9f, 0.01f);

    anim->SetButtonClicked(true);
    EXPECT_FALSE(anim->animating);
    StepSeconds(engine, 1);
    EXPECT_NEAR(button.transform().localScale().x, 0.8f, 0.011f);
    const Vec3 held = button.transform().localScale();
    StepSeconds(engine, 0.5);
    // Exact equality on purpose: a pulse still running would change the scale at least slightly
    // within half a second.
    EXPECT_EQ(button.transform().localScale(), held);  // the pulse stays paused while pressed

    anim->SetButtonClicked(false);
    StepSeconds(engine, 1);
    EXPECT_TRUE(anim->animating);
    // Compared with currentSize and given more slack than the pressed size, because the pulse is
    // running again and the scale does not rest.
    EXPECT_NEAR(button.transform().localScale().x, anim->currentSize.x, 0.05f);
}

// Shown again after its screen was hidden, or switched off and on, a button keeps breathing
// at its own pace around its own rest scale.
TEST(UiMotion, PulseResumesWhenShownAgainAndNeverRunsTwice) {
    Engine engine;
    auto& button = engine.CreateObject("Button");
    auto* anim = button.AddComponent<ButtonAnimation>();
    Step(engine, 1);
    // Runs the pulse for the given time and returns the lowest scale, the highest scale and how
    // far the angle advanced. The angle turns one radian per second, so 7 s should give 7 and a
    // second pulse running alongside would give about 14.
    auto sweep = [&](float seconds) {
        float lo = 10, hi = 0;
        const float angleBefore = anim->angle;
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            engine.Frame(1.f / 60);
            lo = std::min(lo, button.transform().localScale().x);
            hi = std::max(hi, button.transform().localScale().x);
        }
        return std::tuple(lo, hi, anim->angle - angleBefore);
    };
    StepSeconds(engine, 0.8);  // stopped mid-swell
    // Hidden while its scale is off the rest value. A pulse that took that scale as its new rest
    // would swing around the wrong centre, and the sweep would miss 0.9 or 1.1.
    button.SetActive(false);
    Step(engine, 3);
    button.SetActive(true);
    auto [lo, hi, turned] = sweep(7);
    EXPECT_NEAR(lo, 0.9f, 0.01f);
    EXPECT_NEAR(hi, 1.1f, 0.01f);
    EXPECT_NEAR(turned, 7.f, 0.05f);

    // No frame runs between off and on, so an old pulse has had no chance to wind down by itself.
    // This is where a second one could start beside it.
    anim->setEnabled(false);
    anim->setEnabled(true);
    std::tie(lo, hi, turned) = sweep(7);
    EXPECT_NEAR(hi, 1.1f, 0.01f);
    EXPECT_NEAR(turned, 7.f, 0.05f) << "one pulse, not two";
}

TEST(UiMotion, PressFollowerEasesTowardsItsValue) {
    Engine engine;
    auto& button = engine.CreateObject("Button");
    auto* anim = button.AddComponent<ButtonAnimation>();
    // With the pulse off, the scale read below comes from the press alone; otherwise it could be a
    // tenth away from 1 after the release.
    anim->sizeAnimate = false;
    anim->wave = true;
    anim->clickedSize = Vec3(0.5f);
    Step(engine, 1);
    anim->LerpButtonClicked(true);
    StepSeconds(engine, 3);
    EXPECT_NEAR(button.transform().localScale().y, 0.5f, 0.01f);
    anim->LerpButtonClicked(false);
    StepSeconds(engine, 3);
    EXPECT_NEAR(button.transform().localScale().y, 1.f, 0.01f);
}

TEST(UiMotion, FlashesShowTheFlashMaterialAndRestore) {
    Engine engine;
    auto& library = platform::MaterialLibrary::Of(engine);
    auto plain = library.Create("Plain", {});
    auto flash = library.Create("Flash", platform::Color::White());
    auto& model = engine.CreateObject("Model");
    auto* renderer = model.AddComponent<platform::MeshRenderer>(platform::PrimitiveMesh::Box, plain);
    auto* flasher = model.AddComponent<SimpleFlash>();
    flasher->flashMaterial = flash;
    flasher->duration = 0.1f;
    Step(engine, 1);

    // A count of zero must leave the plain material in place and not flash once.
    flasher->Multipleflash(0, 0.2f);
    Step(engine, 2);
    EXPECT_EQ(renderer->sharedMaterial(), plain);

    // Three flashes 0.2 s apart: count the frames that turn the flash on.
    flasher->Multipleflash(3, 0.2f);
    // Counts changes from off to on, not frames, since a flash of 0.1 s spans about six frames. A
    // flash already on before the first frame is counted by wasOn.
    int flashesSeen = 0;
    bool wasOn = renderer->sharedMaterial() == flash;
    flashesSeen += wasOn ? 1 : 0;
    // Sixty frames are one second, enough for three flashes of 0.1 s and the gaps between them, so
    // the plain material must be back at the end.
    for (int i = 0; i < 60; ++i) {
        engine.Frame(1.f / 60);
        const bool on = renderer->sharedMaterial() == flash;
        if (on && !wasOn) ++flashesSeen;
        wasOn = on;
    }
    EXPECT_EQ(flashesSeen, 3);
    EXPECT_EQ(renderer->sharedMaterial(), plain);

    auto& bare = engine.CreateObject("Bare");
    auto* nothing = bare.AddComponent<SimpleFlash>();
    nothing->flashMaterial = flash;
    Step(engine, 1);
    nothing->Flash();  // no renderer: nothing happens
    EXPECT_FALSE(nothing->flashing());
}

}  // namespace
}  // namespace game
