/*
 * Turns key and pointer writes that arrive at any moment into edges lasting one frame. The setters
 * touch raw state and tap queues; BeginFrame compares raw with the last frame's state, then copies
 * it over. The joystick has no raw copy, so a change shows at once.
 */
#include "platform/Input.h"

#include <algorithm>

namespace platform {

void Input::SetJoystick(Vec2 axes) { joystick_ = Vec2(std::clamp(axes.x, -1.f, 1.f), std::clamp(axes.y, -1.f, 1.f)); }

void Input::SetPointer(bool held, Vec2 position) {
    // With pointerHeld_ still false, no frame has seen this press; without the queue, a down and
    // up between two frames would vanish.
    if (rawPointerHeld_ && !held && !pointerHeld_) pointerTapQueued_ = true;
    rawPointerHeld_ = held;
    rawPointerPosition_ = position;
}

void Input::SetKey(std::string_view key, bool held) {
    std::string name(key);
    if (held) {
        rawHeld_.insert(name);
    } else {
        if (rawHeld_.count(name) && !held_.count(name)) tappedKeys_.insert(name);
        rawHeld_.erase(name);
    }
}

void Input::ReleaseAll() {
    joystick_ = {0, 0};
    rawPointerHeld_ = false;
    rawHeld_.clear();
}

Input::Raw Input::raw() const {
    return Raw{joystick_, rawPointerHeld_, rawPointerPosition_, pointerTapQueued_, rawHeld_, tappedKeys_};
}

void Input::setRaw(const Raw& raw) {
    SetJoystick(raw.joystick);
    rawPointerHeld_ = raw.pointerHeld;
    rawPointerPosition_ = raw.pointerPosition;
    pointerTapQueued_ = raw.pointerTapQueued;
    rawHeld_ = raw.held;
    tappedKeys_ = raw.tapped;
}

void Input::BeginFrame() {
    // Edges need the old pointerHeld_, so it is overwritten afterwards. A queued tap sets both
    // pressed and released in one frame.
    pointerPressed_ = (rawPointerHeld_ && !pointerHeld_) || pointerTapQueued_;
    pointerReleased_ = (!rawPointerHeld_ && pointerHeld_) || pointerTapQueued_;
    pointerTapQueued_ = false;
    focusLost_ = focusLostQueued_;
    focusLostQueued_ = false;
    pointerHeld_ = rawPointerHeld_;
    pointerPosition_ = rawPointerPosition_;

    pressed_.clear();
    for (const auto& key : rawHeld_)
        if (!held_.count(key)) pressed_.insert(key);
    // A tapped key can thus be down in pressed_ while absent from held_.
    for (const auto& key : tappedKeys_) pressed_.insert(key);
    tappedKeys_.clear();
    held_ = rawHeld_;
}

}  // namespace platform
