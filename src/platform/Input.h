#pragma once
// Input state for one frame: the on-screen joystick, the primary pointer and the keyboard.
//
// Front-ends (the window, the automation driver, tests) write the raw state; the engine
// turns it into "pressed this frame" edges at the start of each frame.
#include <set>
#include <string>
#include <string_view>

#include "platform/Math.h"

namespace platform {

class Input {
public:
    // --- what the game reads ---
    // Joystick axes, each from -1 to 1.
    float joystickHorizontal() const { return joystick_.x; }
    float joystickVertical() const { return joystick_.y; }
    Vec2 joystick() const { return joystick_; }
    // The primary pointer (mouse button or first finger), in window pixels.
    bool pointerHeld() const { return pointerHeld_; }
    bool pointerPressed() const { return pointerPressed_; }
    bool pointerReleased() const { return pointerReleased_; }
    Vec2 pointerPosition() const { return pointerPosition_; }
    // Keys by name: "A".."Z", "0".."9", "Left", "Right", "Up", "Down", "Space", "Escape", "Return",
    // and "Start" for a controller's start button.
    bool GetKey(std::string_view key) const { return held_.count(std::string(key)) != 0; }
    bool GetKeyDown(std::string_view key) const { return pressed_.count(std::string(key)) != 0; }
    // True for the one frame after the program lost the player's attention (its window lost
    // focus, or a phone app went to the background).
    bool focusLost() const { return focusLost_; }

    // --- what front-ends write ---
    void SetJoystick(Vec2 axes);
    void SetPointer(bool held, Vec2 position);
    void SetPointerHeld(bool held) { SetPointer(held, rawPointerPosition_); }
    void SetKey(std::string_view key, bool held);
    void ReleaseAll();
    void LoseFocus() { focusLostQueued_ = true; }

    // What the front-ends have written since the last frame, before it turns into edges; a
    // replay records it and writes it back in place of live input.
    struct Raw {
        Vec2 joystick{0, 0};
        bool pointerHeld = false;
        Vec2 pointerPosition{0, 0};
        bool pointerTapQueued = false;
        std::set<std::string> held;
        std::set<std::string> tapped;  // pressed and released between two frames
    };
    Raw raw() const;
    void setRaw(const Raw& raw);

    // Called by the engine at the start of a frame.
    void BeginFrame();

private:
    Vec2 joystick_{0, 0};
    bool rawPointerHeld_ = false;
    Vec2 rawPointerPosition_{0, 0};
    bool pointerHeld_ = false;
    bool pointerPressed_ = false;
    bool pointerReleased_ = false;
    bool pointerTapQueued_ = false;  // a press and release that both fell between two frames
    Vec2 pointerPosition_{0, 0};
    std::set<std::string> rawHeld_;
    std::set<std::string> held_;
    std::set<std::string> pressed_;
    std::set<std::string> tappedKeys_;
    bool focusLostQueued_ = false;
    bool focusLost_ = false;
};

}  // namespace platform
