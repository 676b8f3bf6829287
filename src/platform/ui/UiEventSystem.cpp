/*
 * Flattens the canvas trees into a draw-ordered list and uses it to decide which element a pointer
 * event reaches. Raycast reads that list from the top, HandlerAt climbs from the hit graphic to a
 * selectable, and the pointer methods act on the result. A press is held in pressed_,
 * pressedSelectable_, dragging_ and capturing_ from PointerDown until PointerUp or Cancel; hover
 * and typing focus are tracked apart from it. Listeners may change the UI or call back in, so
 * state is generally cleared before they are called.
 */
#include "platform/ui/UiEventSystem.h"

#include <algorithm>
#include <memory>

#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"

namespace platform {

namespace {

void CollectTree(SceneObject& object, const UiLayout& layout, std::vector<UiDrawItem>& out) {
    // The parent goes in ahead of its children, so children draw over it and later siblings over
    // earlier ones.
    out.push_back({&object, layout});
    for (std::size_t i = 0; i < object.children().size(); ++i) {
        SceneObject& child = *object.children()[i];
        if (!child.activeInHierarchy() || child.destroyPending()) continue;
        // A disabled nested canvas hides its whole subtree, not just itself.
        if (const auto* nested = child.GetComponent<Canvas>(); nested && !nested->enabled()) continue;
        CollectTree(child, ChildLayout(layout, child), out);
    }
}

// A nested canvas is reached through the tree of the outer one; treating it as a root as well
// would list its objects twice.
bool HasCanvasAbove(const SceneObject& object) {
    for (const SceneObject* o = object.parent(); o; o = o->parent())
        if (o->GetComponent<Canvas>()) return true;
    return false;
}

// Whether a comes before b in a depth-first walk of the scene.
bool HierarchyBefore(const SceneObject& a, const SceneObject& b) {
    std::vector<const SceneObject*> pathA, pathB;
    for (const SceneObject* o = &a; o; o = o->parent()) pathA.push_back(o);
    for (const SceneObject* o = &b; o; o = o->parent()) pathB.push_back(o);
    // The paths run from object to root, so they are read backwards to skip the shared ancestors.
    // The first pair that differs are siblings, whose index decides. Equal objects give false, as
    // std::sort requires.
    auto ia = pathA.rbegin(), ib = pathB.rbegin();
    while (ia != pathA.rend() && ib != pathB.rend() && *ia == *ib) ++ia, ++ib;
    if (ia == pathA.rend()) return ib != pathB.rend();  // a is an ancestor of b
    if (ib == pathB.rend()) return false;
    return (*ia)->siblingIndex() < (*ib)->siblingIndex();
}

}  // namespace

std::vector<UiDrawItem> CollectUi(const Engine& engine) {
    std::vector<Canvas*> roots;
    for (Canvas* c : engine.Active<Canvas>())
        if (c->enabled() && !c->destroyPending() && !c->object().destroyPending() && !HasCanvasAbove(c->object()))
            roots.push_back(c);
    // The live list keeps no order: canvases of one sort order go in hierarchy order.
    std::sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return HierarchyBefore(a->object(), b->object());
    });
    std::vector<UiDrawItem> out;
    for (Canvas* c : roots) CollectTree(c->object(), LayoutOf(c->object()), out);
    return out;
}

UiEventSystem& UiEventSystem::Of(Engine& engine) {
    if (auto* existing = engine.services().Get<UiEventSystem>()) return *existing;
    auto created = std::make_shared<UiEventSystem>(engine);
    engine.services().Provide<UiEventSystem>(created);
    return *created;
}

// Every canvas maps onto the same window, this engine's screen.
Vec2 UiEventSystem::CanvasToScreen(Vec2 canvasPoint) const {
    return Canvas(engine_.screenSize()).CanvasToScreen(canvasPoint);
}
Vec2 UiEventSystem::ScreenToCanvas(Vec2 pixel) const { return Canvas(engine_.screenSize()).ScreenToCanvas(pixel); }

Graphic* UiEventSystem::Raycast(Vec2 pixel) const {
    const std::vector<UiDrawItem> items = CollectUi(engine_);
    // Beneath an overlay that owns the screen, the game's UI is out of reach.
    const bool paused = engine_.paused();
    // Backwards through the draw order, so the first match is the one drawn on top.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const SceneObject& object = *it->object;
        Canvas* canvas = it->layout.canvas;
        if (!canvas) continue;
        if (paused && !engine_.OwnsScreen(object)) continue;
        const auto graphics = object.GetComponents<Graphic>();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g) {
            if (!(*g)->raycastTarget || !(*g)->enabled()) continue;
            if (!GroupBlocksRaycasts(object)) continue;
            // The pixel goes through the element's own canvas and then into its own frame, so
            // turned and scaled elements are hit where they appear.
            if (it->layout.Contains(canvas->ScreenToCanvas(pixel))) return *g;
        }
    }
    return nullptr;
}

// Climbs from the hit graphic up to and including its nearest canvas. Disabled selectables are
// passed over, but one that is merely not interactable is still returned, so it shields those
// above it.
Selectable* UiEventSystem::HandlerAt(Vec2 pixel) const {
    Graphic* hit = Raycast(pixel);
    if (!hit) return nullptr;
    for (SceneObject* o = &hit->object(); o; o = o->parent()) {
        for (Selectable* s : o->GetComponents<Selectable>())
            if (s->enabled()) return s;
        if (o->GetComponent<Canvas>()) break;
    }
    return nullptr;
}

bool UiEventSystem::PointerDown(Vec2 pixel) {
    // A press still open is ended first, so its selectable hears pointer-up before a new press
    // begins.
    Cancel();
    Hover(pixel);
    if (!Raycast(pixel)) {
        Focus(nullptr);  // a press in the play area ends any typing
        return false;
    }
    capturing_ = true;
    Selectable* handler = HandlerAt(pixel);
    auto* field = dynamic_cast<InputField*>(handler);
    // A press on anything but an interactable input field also ends typing.
    Focus(field && field->IsInteractable() ? field : nullptr);
    if (!handler || !handler->IsInteractable()) return true;
    if (auto* button = dynamic_cast<Button*>(handler)) pressed_ = button;
    if (auto* slider = dynamic_cast<Slider*>(handler)) {
        dragging_ = slider;
        // The slider jumps to the pressed point at once, without waiting for a drag.
        dragSlider(pixel);
    }
    pressedSelectable_ = handler;
    handler->onPointerDown.Invoke();
    return true;
}

void UiEventSystem::PointerDrag(Vec2 pixel) {
    Hover(pixel);
    if (dragging_) dragSlider(pixel);
}

void UiEventSystem::PointerUp(Vec2 pixel) {
    // The press is copied and cleared before any listener runs, so a new press begun by a listener
    // is not wiped. The refs are read when needed, as the up listener may have destroyed the
    // button.
    Ref<Button> pressed = pressed_;
    Ref<Selectable> down = pressedSelectable_;
    pressed_.reset();
    pressedSelectable_.reset();
    dragging_.reset();
    capturing_ = false;
    if (Selectable* s = down.get()) s->onPointerUp.Invoke();
    if (Button* button = pressed.get(); button && HandlerAt(pixel) == button) Press(*button);
}

void UiEventSystem::Hover(Vec2 pixel) {
    Selectable* now = HandlerAt(pixel);
    Selectable* before = hovered_.get();
    if (now == before) return;
    // Cleared before the exit call, so a PointerLeave from inside a listener does not send a
    // second exit.
    hovered_.reset();
    if (before) before->onPointerExit.Invoke();
    if (now && now->destroyPending()) now = nullptr;  // an exit listener destroyed it
    hovered_ = now;
    if (now) now->onPointerEnter.Invoke();
}

void UiEventSystem::PointerLeave() {
    Ref<Selectable> before = hovered_;
    hovered_.reset();
    if (Selectable* s = before.get()) s->onPointerExit.Invoke();
}

void UiEventSystem::Cancel() {
    Ref<Selectable> down = pressedSelectable_;
    pressed_.reset();
    pressedSelectable_.reset();
    dragging_.reset();
    capturing_ = false;
    if (Selectable* s = down.get()) s->onPointerUp.Invoke();
}

bool UiEventSystem::Press(Button& button) { return button.Click(); }

bool UiEventSystem::Tap(Button& button) {
    // Checked first, so that a button that cannot be clicked sends no down or up either.
    if (!button.IsInteractable()) return false;
    Ref<Button> tapped = &button;
    button.onPointerDown.Invoke();
    // Either listener may destroy the button, so the ref is read again after each call.
    if (Button* b = tapped.get()) b->onPointerUp.Invoke();
    Button* b = tapped.get();
    return b && Press(*b);
}

void UiEventSystem::dragSlider(Vec2 pixel) {
    Slider* slider = dragging_.get();
    if (!slider || !slider->IsInteractable()) return;
    const UiLayout layout = LayoutOf(slider->object());
    if (!layout.canvas) return;
    const Vec2 local = layout.FromCanvas(layout.canvas->ScreenToCanvas(pixel));
    const Vec2 size = layout.rect.size();
    const bool horizontal = slider->direction() == Slider::Direction::LeftToRight ||
                            slider->direction() == Slider::Direction::RightToLeft;
    const int axis = horizontal ? 0 : 1;
    // A slider with no extent on its axis has no share to compute, and the division below needs a
    // positive size.
    if (size[axis] <= 0) return;
    // Share of the way along the axis: with min -100 and size 200, a local 50 gives 0.75, or 0.25
    // once flipped for a reversed direction. A pointer beyond the ends gives a value outside 0..1,
    // which the slider's setter brings into range.
    float t = (local[axis] - layout.rect.min[axis]) / size[axis];
    if (slider->direction() == Slider::Direction::RightToLeft || slider->direction() == Slider::Direction::TopToBottom)
        t = 1 - t;
    slider->setNormalizedValue(t);
}

InputField* UiEventSystem::focused() const {
    InputField* field = focused_.get();
    // The field can lose focus without going through Focus, so its own flag is asked as well as
    // the ref.
    return field && field->isFocused() ? field : nullptr;
}

void UiEventSystem::Focus(InputField* field) {
    InputField* current = focused_.get();
    if (current == field) return;
    // Cleared before Unfocus, so code that runs during it no longer sees the old field as focused.
    // The new field is recorded only if it accepts focus.
    focused_.reset();
    if (current) current->Unfocus();
    if (field && field->Focus()) focused_ = field;
}

bool UiEventSystem::TypeText(std::string_view utf8) {
    InputField* field = focused_.get();
    return field && field->isFocused() && field->TypeText(utf8);
}

bool UiEventSystem::Backspace() {
    InputField* field = focused_.get();
    return field && field->isFocused() && field->Backspace();
}

void UiEventSystem::Submit() {
    InputField* field = focused_.get();
    // Let go before submitting, so a focus set while Submit runs is kept.
    focused_.reset();
    if (field) field->Submit();
}

}  // namespace platform
