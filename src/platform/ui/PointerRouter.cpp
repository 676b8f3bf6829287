#include "platform/ui/PointerRouter.h"

#include <utility>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiEventSystem.h"

namespace platform {

bool PointerRouter::PointerDown(Vec2 pixel) {
    if (held_) {  // a second press without a release: treat it as a move
        PointerMove(pixel);
        return heldOnUi_;
    }
    held_ = true;
    heldOnUi_ = UiEventSystem::Of(engine_).IsOverUi(pixel);
    engine_.input().SetPointer(true, pixel);
    queue_.push_back({Kind::Down, pixel});
    return heldOnUi_;
}

void PointerRouter::PointerMove(Vec2 pixel) {
    engine_.input().SetPointer(held_, pixel);
    queue_.push_back({Kind::Move, pixel});
}

void PointerRouter::PointerUp(Vec2 pixel) {
    if (!held_) return;
    held_ = heldOnUi_ = false;
    engine_.input().SetPointer(false, pixel);
    queue_.push_back({Kind::Up, pixel});
}

void PointerRouter::PointerLeave() { queue_.push_back({Kind::Leave}); }

void PointerRouter::Cancel() {
    held_ = heldOnUi_ = false;
    queue_.push_back({Kind::Cancel});
}

void PointerRouter::Tap(Button& button) { queue_.push_back({Kind::Tap, {}, &button}); }
void PointerRouter::Focus(InputField& field) { queue_.push_back({Kind::Focus, {}, nullptr, &field}); }
void PointerRouter::ClearText() { queue_.push_back({Kind::Clear}); }
void PointerRouter::TypeText(std::string utf8) { queue_.push_back({Kind::Type, {}, nullptr, nullptr, std::move(utf8)}); }
void PointerRouter::Backspace() { queue_.push_back({Kind::Backspace}); }
void PointerRouter::Submit() { queue_.push_back({Kind::Submit}); }

void PointerRouter::Deliver() {
    // Listeners may report more input (a driver script reacting to a click, say); that waits
    // for the next frame.
    std::vector<Edge> edges;
    edges.swap(queue_);
    for (const Edge& edge : edges) deliver(edge);
    if (dragging_) engine_.input().SetJoystick(axes());
}

void PointerRouter::deliver(const Edge& edge) {
    UiEventSystem& ui = UiEventSystem::Of(engine_);
    switch (edge.kind) {
        case Kind::Down:
            deliveredOnUi_ = ui.PointerDown(edge.pixel);
            if (!deliveredOnUi_) {
                dragging_ = true;
                dragOrigin_ = dragAt_ = edge.pixel;
            }
            break;
        case Kind::Move:
            if (deliveredOnUi_) ui.PointerDrag(edge.pixel);
            else ui.Hover(edge.pixel);
            if (dragging_) dragAt_ = edge.pixel;
            break;
        case Kind::Up:
            if (deliveredOnUi_) ui.PointerUp(edge.pixel);
            deliveredOnUi_ = false;
            if (dragging_) {
                dragging_ = false;
                engine_.input().SetJoystick({0, 0});
            }
            break;
        case Kind::Leave: ui.PointerLeave(); break;
        case Kind::Cancel:
            ui.Cancel();
            deliveredOnUi_ = false;
            if (dragging_) {
                dragging_ = false;
                engine_.input().SetJoystick({0, 0});
            }
            break;
        case Kind::Tap:
            if (Button* b = edge.button.get()) ui.Tap(*b);
            break;
        case Kind::Focus:
            if (InputField* f = edge.field.get()) ui.Focus(f);
            break;
        case Kind::Clear:
            while (ui.Backspace()) {
            }
            break;
        case Kind::Type: ui.TypeText(edge.text); break;
        case Kind::Backspace: ui.Backspace(); break;
        case Kind::Submit: ui.Submit(); break;
    }
}

Vec2 PointerRouter::axes() const {
    const float radius = kDragRadius * Canvas(engine_.screenSize()).scaleFactor();
    const Vec2 delta = dragAt_ - dragOrigin_;
    Vec2 a = Vec2(delta.x, -delta.y) / radius;  // screen y runs down; the stick's up is +1
    const float length = glm::length(a);
    if (length > 1) a /= length;
    return a;
}

PointerRouter::Drag PointerRouter::drag() const {
    Drag d;
    if (!dragging_) return d;
    d.active = true;
    d.origin = dragOrigin_;
    d.radius = kDragRadius * Canvas(engine_.screenSize()).scaleFactor();
    Vec2 delta = dragAt_ - dragOrigin_;
    const float length = glm::length(delta);
    if (length > d.radius) delta *= d.radius / length;
    d.at = dragOrigin_ + delta;
    return d;
}

}  // namespace platform
