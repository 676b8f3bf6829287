// The window and the automation driver give the game the same pointer: the window translates
// SDL events, the driver its commands, and both hand them to the engine's router. The same
// gestures through either front-end must come out the same.
#ifdef SLIME_HAS_DESKTOP

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/Engine.h"
#include "platform/desktop/DesktopInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/UiRect.h"

using namespace platform;

namespace {

struct Outcome {
    int clicks = 0;
    Vec2 stickWhileDragging{0, 0};
    Vec2 stickAfterRelease{1, 1};
    bool operator==(const Outcome&) const = default;
};

// A press on a button, then a drag in the play area, fed through `press`, `move`, `release`.
Outcome Play(const std::function<void(Engine&, Vec2)>& press, const std::function<void(Engine&, Vec2)>& move,
             const std::function<void(Engine&, Vec2)>& release, const std::function<void(Engine&)>& beforeFrame) {
    Engine engine;
    Outcome out;
    SceneObject& canvas = engine.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    SceneObject& o = engine.CreateObject("Play", &canvas);
    auto* r = o.AddComponent<UiRect>();
    r->anchorMin = r->anchorMax = {0, 0};
    r->sizeDelta = {200, 100};
    r->setAnchoredPosition({540, 960});
    o.AddComponent<Image>();
    o.AddComponent<Button>()->onClick.AddListener([&out] { ++out.clicks; });
    auto frame = [&] {
        beforeFrame(engine);
        engine.Frame(1.f / 60);
    };
    press(engine, {540, 960});
    frame();
    release(engine, {540, 960});
    frame();
    press(engine, {300, 1500});
    move(engine, {300 + PointerRouter::kDragRadius, 1500});
    frame();
    frame();  // the drag holds across frames
    out.stickWhileDragging = engine.input().joystick();
    release(engine, {300 + PointerRouter::kDragRadius, 1500});
    frame();
    out.stickAfterRelease = engine.input().joystick();
    return out;
}

SDL_Event Mouse(Uint32 type, Vec2 at) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = static_cast<Sint32>(at.x);
        e.motion.y = static_cast<Sint32>(at.y);
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<Sint32>(at.x);
        e.button.y = static_cast<Sint32>(at.y);
    }
    return e;
}

TEST(PointerRouting, WindowAndDriverTakeTheSameRoute) {
    // As the driver's pointer command does.
    const Outcome driver = Play([](Engine& e, Vec2 at) { e.pointer().PointerDown(at); },
                                [](Engine& e, Vec2 at) { e.pointer().PointerMove(at); },
                                [](Engine& e, Vec2 at) { e.pointer().PointerUp(at); }, [](Engine&) {});
    // As the window does: SDL mouse events through the desktop input, in a headless-sized screen.
    std::unique_ptr<desktop::DesktopInput> input;
    auto window = [&input](Engine& e) -> desktop::DesktopInput& {
        if (!input) input = std::make_unique<desktop::DesktopInput>(e);
        return *input;
    };
    auto send = [&](Engine& e, Uint32 type, Vec2 at) { window(e).HandleEvent(Mouse(type, at), 1080, 1920); };
    const Outcome desktopOut = Play([&](Engine& e, Vec2 at) { send(e, SDL_MOUSEBUTTONDOWN, at); },
                                    [&](Engine& e, Vec2 at) { send(e, SDL_MOUSEMOTION, at); },
                                    [&](Engine& e, Vec2 at) { send(e, SDL_MOUSEBUTTONUP, at); },
                                    [&](Engine& e) { window(e).BeginFrame(); });
    input.reset();

    EXPECT_EQ(driver.clicks, 1);
    EXPECT_NEAR(driver.stickWhileDragging.x, 1.f, 1e-4f);
    EXPECT_EQ(driver.stickAfterRelease, Vec2(0, 0));
    EXPECT_EQ(desktopOut, driver);
}

}  // namespace

#endif
