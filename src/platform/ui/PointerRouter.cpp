/*
 * Queues what front-ends report and hands it to the UI event system, in order, when Deliver()
 * runs. Two sets of state run side by side: held_ and heldOnUi_ change as reports arrive, while
 * deliveredOnUi_, dragging_ and the drag points change only at delivery. A delivered press goes
 * either to the UI or to the joystick, and the moves and release after it follow that choice.
 * Pending() and ReplacePending() read and swap the queue without touching either set.
 */
#include "platform/ui/PointerRouter.h"

#include <iterator>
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
    // Answers the front-end at once from the screen as it stands; deliver() asks the UI again
    // later, so deliveredOnUi_ can differ from this.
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
    // A release without a press, for example after Cancel(), is dropped and never queued.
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
void PointerRouter::TypeText(std::string utf8) {
    queue_.push_back({Kind::Type, {}, nullptr, nullptr, std::move(utf8)});
}
void PointerRouter::Backspace() { queue_.push_back({Kind::Backspace}); }
void PointerRouter::Submit() { queue_.push_back({Kind::Submit}); }

void PointerRouter::Deliver() {
    // Listeners may report more input (a driver script reacting to a click, say); that waits
    // for the next frame.
    std::vector<Edge> edges;
    // Swapping the queue out also keeps the loop's iterators valid while listeners push onto
    // queue_.
    edges.swap(queue_);
    for (const Edge& edge : edges) deliver(edge);
    // Set once after all edges, so several moves in one frame give one joystick value, taken from
    // the last drag point.
    if (dragging_) engine_.input().SetJoystick(axes());
}

void PointerRouter::deliver(const Edge& edge) {
    UiEventSystem& ui = UiEventSystem::Of(engine_);
    // Beneath an overlay that owns the screen the game hears nothing: only the overlay's own
    // UI is there to press, tap or type into (the UI's raycast sees nothing else then).
    const bool paused = engine_.paused();
    // paused is read anew for each edge, so a pause begun by one edge's listener already applies
    // to the next edge.
    auto reaches = [&](const SceneObject& target) { return !paused || engine_.OwnsScreen(target); };
    auto typingReaches = [&] {
        // Focus is looked up per call, so a Focus edge earlier in the queue decides where a later
        // Type goes.
        const InputField* field = ui.focused();
        return !paused || (field && engine_.OwnsScreen(field->object()));
    };
    switch (edge.kind) {
        case Kind::Down:
            if (paused && !ui.IsOverUi(edge.pixel)) {
                deliveredOnUi_ = false;  // neither the joystick nor a game field hears it
                break;
            }
            deliveredOnUi_ = ui.PointerDown(edge.pixel);
            if (!deliveredOnUi_) {
                // No UI took the press, so it begins the drag; origin and current point start
                // equal, which gives axes of 0, 0.
                dragging_ = true;
                dragOrigin_ = dragAt_ = edge.pixel;
            }
            break;
        case Kind::Move:
            if (deliveredOnUi_)
                ui.PointerDrag(edge.pixel);
            else
                ui.Hover(edge.pixel);
            if (dragging_) dragAt_ = edge.pixel;
            break;
        case Kind::Up:
            if (deliveredOnUi_) ui.PointerUp(edge.pixel);
            deliveredOnUi_ = false;
            if (dragging_) {
                // With dragging_ off, Deliver() leaves the joystick alone, so it has to be centred
                // here.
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
            // The Ref is asked at delivery, and a null button, or one the overlay shuts out, drops
            // the tap.
            if (Button* b = edge.button.get(); b && reaches(b->object())) ui.Tap(*b);
            break;
        case Kind::Focus:
            if (InputField* f = edge.field.get(); f && reaches(f->object())) ui.Focus(f);
            break;
        case Kind::Clear:
            if (!typingReaches()) break;
            // Runs until ui.Backspace() returns false, so clearing takes the same path as single
            // backspaces.
            while (ui.Backspace()) {
            }
            break;
        case Kind::Type:
            if (typingReaches()) ui.TypeText(edge.text);
            break;
        case Kind::Backspace:
            if (typingReaches()) ui.Backspace();
            break;
        case Kind::Submit:
            if (typingReaches()) ui.Submit();
            break;
    }
}

namespace {
// Indexed by the value of Kind, so the order must match the enum: Kind::Up is 2 and gives "up". A
// new kind needs its name here in the same place.
constexpr const char* kKindNames[] = {"down",  "move",  "up",   "leave",     "cancel", "tap",
                                      "focus", "clear", "type", "backspace", "submit"};
}  // namespace

const char* PointerRouter::KindName(Kind kind) { return kKindNames[static_cast<int>(kind)]; }

bool PointerRouter::KindFromName(std::string_view name, Kind* kind) {
    for (int k = 0; k < static_cast<int>(std::size(kKindNames)); ++k)
        if (name == kKindNames[k]) {
            *kind = static_cast<Kind>(k);
            return true;
        }
    return false;
}

std::vector<PointerRouter::Report> PointerRouter::Pending() const {
    std::vector<Report> out;
    out.reserve(queue_.size());
    for (const Edge& edge : queue_) {
        Report r{edge.kind, edge.pixel, nullptr, edge.text};
        if (Button* b = edge.button.get()) r.target = &b->object();
        if (InputField* f = edge.field.get()) r.target = &f->object();
        out.push_back(std::move(r));
    }
    return out;
}

void PointerRouter::ReplacePending(const std::vector<Report>& reports) {
    queue_.clear();
    for (const Report& r : reports) {
        Edge edge{r.kind, r.pixel};
        edge.text = r.text;
        if (r.kind == Kind::Tap) {
            Button* b = r.target ? r.target->GetComponent<Button>() : nullptr;
            if (!b) continue;
            edge.button = b;
        } else if (r.kind == Kind::Focus) {
            InputField* f = r.target ? r.target->GetComponent<InputField>() : nullptr;
            if (!f) continue;
            edge.field = f;
        }
        queue_.push_back(std::move(edge));
    }
}

Vec2 PointerRouter::axes() const {
    const float radius = kDragRadius * Canvas(engine_.screenSize()).scaleFactor();
    const Vec2 delta = dragAt_ - dragOrigin_;
    // With a scale factor of 2 the radius is 240 pixels: 120 to the right gives (0.5, 0), and 480
    // upwards gives (0, 2), cut to (0, 1) below.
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
    // Shortens without turning: at radius 240, a drag of 480 pixels is halved, so the point stays
    // on the circle.
    if (length > d.radius) delta *= d.radius / length;
    d.at = dragOrigin_ + delta;
    return d;
}

}  // namespace platform
