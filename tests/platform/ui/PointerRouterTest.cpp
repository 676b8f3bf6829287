#include "platform/ui/PointerRouter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

using namespace platform;
using platform::testing::Journal;
using platform::testing::Recorder;

namespace {

// A headless canvas (window pixels are reference units, y down) with one 200 x 100 button
// centred at pixel (540, 960), whose pointer events are journalled.
class PointerRouterTest : public ::testing::Test {
protected:
    Engine engine;
    Journal journal;

    Button& MakeButton(SceneObject* parent = nullptr) {
        SceneObject& canvas = engine.CreateObject("Canvas", parent);
        canvas.AddComponent<Canvas>();
        SceneObject& o = engine.CreateObject("Play", &canvas);
        auto* r = o.AddComponent<UiRect>();
        r->anchorMin = r->anchorMax = {0, 0};
        r->sizeDelta = {200, 100};
        r->setAnchoredPosition({540, 960});
        o.AddComponent<Image>();
        auto* b = o.AddComponent<Button>();
        b->onPointerEnter.AddListener([this] { journal.push_back("enter"); });
        b->onPointerDown.AddListener([this] { journal.push_back("down"); });
        b->onPointerUp.AddListener([this] { journal.push_back("up"); });
        b->onPointerExit.AddListener([this] { journal.push_back("exit"); });
        b->onClick.AddListener([this] { journal.push_back("click"); });
        return *b;
    }
    std::size_t At(const std::string& entry) const {
        return static_cast<std::size_t>(std::find(journal.begin(), journal.end(), entry) - journal.begin());
    }
};

constexpr Vec2 kOnButton{540, 960};
constexpr Vec2 kOffButton{540, 400};

// A click that destroys its own button and loads a scene: the handler runs inside the frame,
// the button is still there for the rest of the frame's hooks, it goes at end-of-frame
// destruction, and the new scene comes at the scene-switch step after that.
TEST_F(PointerRouterTest, ClickHandlerDestroyingItsButtonAndLoadingASceneIsDeferred) {
    Ref<Button> button;
    engine.scenes().Register(0, "Home", [&](Engine& e) {
        button = &MakeButton();
        button->object().AddComponent<Recorder>(&journal, "button");
        e.CreateObject("Watcher").AddComponent<Recorder>(&journal, "watcher")->recordFrames = true;
        button->onClick.AddListener([&] {
            e.Destroy(&button->object());
            e.scenes().LoadScene(1);
            journal.push_back(button ? "button still there" : "button gone at once");
            journal.push_back(e.Find("Watcher") ? "scene still there" : "scene gone at once");
        });
    });
    engine.scenes().Register(1, "Play", [&](Engine& e) {
        e.CreateObject("PlayThing");
        journal.push_back("play scene built");
    });
    engine.scenes().LoadScene(0);
    platform::testing::Step(engine, 1);
    journal.clear();

    engine.pointer().PointerDown(kOnButton);
    engine.pointer().PointerUp(kOnButton);
    EXPECT_TRUE(journal.empty()) << "nothing is delivered between frames";
    platform::testing::Step(engine, 1);

    const std::vector<std::string> inOrder = {"click",          "button still there", "scene still there",
                                              "watcher:update", "button:destroy",     "play scene built"};
    for (std::size_t i = 0; i < inOrder.size(); ++i) {
        ASSERT_LT(At(inOrder[i]), journal.size()) << inOrder[i] << " missing";
        if (i > 0) {
            EXPECT_LT(At(inOrder[i - 1]), At(inOrder[i])) << inOrder[i - 1] << " before " << inOrder[i];
        }
    }
    EXPECT_FALSE(button);
    EXPECT_NE(engine.Find("PlayThing"), nullptr);
    EXPECT_EQ(engine.Find("Watcher"), nullptr);
}

// Pointer events reach the bound listeners in the order a player makes them.
TEST_F(PointerRouterTest, PressReleaseEnterAndExitReachListenersInOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<char, Vec2>> moves;  // d down, m move, u up, l leave
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"tap", {{'d', kOnButton}, {'u', kOnButton}}, {"enter", "down", "up", "click"}},
        {"hover, press, release, move away",
         {{'m', kOnButton}, {'d', kOnButton}, {'u', kOnButton}, {'m', kOffButton}},
         {"enter", "down", "up", "click", "exit"}},
        {"press, drag off, release: no click",
         {{'d', kOnButton}, {'m', kOffButton}, {'u', kOffButton}},
         {"enter", "down", "exit", "up"}},
        {"finger lifts", {{'d', kOnButton}, {'u', kOnButton}, {'l', {}}}, {"enter", "down", "up", "click", "exit"}},
        {"press elsewhere, slide over, release", {{'d', kOffButton}, {'m', kOnButton}, {'u', kOnButton}}, {"enter"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Button& button = MakeButton();
        auto& pointer = engine.pointer();
        for (const auto& [what, at] : c.moves) {
            if (what == 'd') pointer.PointerDown(at);
            if (what == 'm') pointer.PointerMove(at);
            if (what == 'u') pointer.PointerUp(at);
            if (what == 'l') pointer.PointerLeave();
            engine.Frame(1.f / 60);
        }
        EXPECT_EQ(journal, c.heard);
        engine.Destroy(button.object().parent());
        pointer.PointerLeave();
        engine.Frame(1.f / 60);
        journal.clear();
    }
}

// A press off the UI steers: the on-screen joystick starts where it landed, dragging gives
// the axes (full at the drag radius, up is +1), and letting go centres the stick. A press on
// the UI never moves the stick.
TEST_F(PointerRouterTest, PressOffTheUiDragsTheJoystick) {
    MakeButton();
    auto& pointer = engine.pointer();
    EXPECT_FALSE(pointer.PointerDown(kOffButton));
    pointer.PointerMove(kOffButton + Vec2(PointerRouter::kDragRadius / 2, -PointerRouter::kDragRadius * 4));
    EXPECT_EQ(engine.input().joystick(), Vec2(0, 0)) << "delivered at the input step";
    engine.Frame(1.f / 60);
    const Vec2 axes = engine.input().joystick();
    EXPECT_NEAR(glm::length(axes), 1.f, 1e-4f);
    EXPECT_GT(axes.y, 0.9f);
    EXPECT_GT(axes.x, 0.f);
    EXPECT_TRUE(pointer.drag().active);
    pointer.PointerUp(kOffButton);
    engine.Frame(1.f / 60);
    EXPECT_EQ(engine.input().joystick(), Vec2(0, 0));
    EXPECT_FALSE(pointer.drag().active);

    EXPECT_TRUE(pointer.PointerDown(kOnButton));
    pointer.PointerMove(kOnButton + Vec2(0, -300));
    engine.Frame(1.f / 60);
    EXPECT_EQ(engine.input().joystick(), Vec2(0, 0));
    EXPECT_FALSE(pointer.drag().active);
    EXPECT_TRUE(pointer.heldOnUi());
}

}  // namespace
