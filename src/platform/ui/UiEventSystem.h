#pragma once
// Routes pointer presses, drags and typing to the UI, headless or in a window.
//
// Points are window pixels (origin top-left, y down). Headless runs keep the screen at the
// reference size, so there a pixel is a reference unit. The top-most graphic with a raycast
// target under the pointer takes the press; the press then belongs to the first button,
// slider or input field at or above that graphic. A press that lands on any UI graphic never
// reaches the joystick, even when the element under it is not interactable.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/Ref.h"
#include "platform/ui/UiLayout.h"

namespace platform {

class Engine;
class SceneObject;
class Graphic;
class Selectable;
class Button;
class Slider;
class InputField;

// One object of a canvas tree, with its layout, in draw order (bottom first).
struct UiDrawItem {
    SceneObject* object = nullptr;
    UiLayout layout;
};

// Every shown object of every enabled canvas: canvases by ascending sort order (ties in
// scene order), each tree depth first.
std::vector<UiDrawItem> CollectUi(const Engine& engine);

class UiEventSystem {
public:
    explicit UiEventSystem(Engine& engine) : engine_(engine) {}

    // The engine's event system, created on first use.
    static UiEventSystem& Of(Engine& engine);

    // The top-most raycast-target graphic under a window point, or null.
    Graphic* Raycast(Vec2 pixel) const;
    bool IsOverUi(Vec2 pixel) const { return Raycast(pixel) != nullptr; }
    // The button, slider or input field that a press at this point would reach, or null.
    Selectable* HandlerAt(Vec2 pixel) const;

    // A press: returns true when the UI took it (so the joystick must not).
    bool PointerDown(Vec2 pixel);
    void PointerDrag(Vec2 pixel);
    // A release: a button clicks when the release lands on the button that was pressed.
    void PointerUp(Vec2 pixel);
    // The pointer is over this point (held or not): enter and exit go to the selectables.
    void Hover(Vec2 pixel);
    // The pointer left the window (or a finger lifted): the hovered selectable hears exit.
    void PointerLeave();
    // The press ends without a click (the window lost focus).
    void Cancel();
    // Whether a press that the UI took is still held.
    bool capturing() const { return capturing_; }

    // Clicks a button by the same rules as a real press: a hidden, disabled or
    // non-interactable button does nothing and returns false.
    bool Press(Button& button);
    // The same, as a tap: down and up reach the button's pointer listeners before the click.
    bool Tap(Button& button);

    // Keyboard editing of the focused input field.
    InputField* focused() const;
    void Focus(InputField* field);
    bool TypeText(std::string_view utf8);
    bool Backspace();
    void Submit();

    // The button held down right now, for the pressed tint.
    Button* pressedButton() const { return pressed_.get(); }

    // Window pixel of a canvas point and back, by the default canvas scaling on this engine's
    // screen.
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;
    Vec2 ScreenToCanvas(Vec2 pixel) const;

private:
    void dragSlider(Vec2 pixel);

    Engine& engine_;
    Ref<Button> pressed_;
    Ref<Selectable> pressedSelectable_;  // heard pointer-down, owed pointer-up
    Ref<Selectable> hovered_;
    Ref<Slider> dragging_;
    Ref<InputField> focused_;
    bool capturing_ = false;
};

}  // namespace platform
