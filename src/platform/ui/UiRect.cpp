#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace platform {

namespace {

glm::mat3 Translate(Vec2 t) {
    glm::mat3 m(1.f);
    m[2] = Vec3(t, 1.f);
    return m;
}

// The element's own 2D transform about its pivot: z rotation, then x/y scale.
glm::mat3 RotateScale(const Transform& t) {
    const Vec3 x = t.localRotation() * Vec3(1, 0, 0);
    const float angle = std::atan2(x.y, x.x);
    const float c = std::cos(angle), s = std::sin(angle);
    const Vec3 scale = t.localScale();
    glm::mat3 m(1.f);
    m[0] = Vec3(c * scale.x, s * scale.x, 0);
    m[1] = Vec3(-s * scale.y, c * scale.y, 0);
    return m;
}

UiLayout CanvasLayout(const Canvas* canvas) {
    UiLayout l;
    l.canvas = const_cast<Canvas*>(canvas);
    l.rect = UiBox{{0, 0}, canvas ? canvas->size() : Vec2(1080, 1920)};
    return l;
}

}  // namespace

UiBox UiLayout::CanvasBounds() const {
    UiBox b{{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
            {std::numeric_limits<float>::lowest(), std::numeric_limits<float>::lowest()}};
    for (const Vec2& c : Corners()) {
        b.min = glm::min(b.min, c);
        b.max = glm::max(b.max, c);
    }
    return b;
}

UiLayout ChildLayout(const UiLayout& parent, const SceneObject& child) {
    if (const auto* canvas = child.GetComponent<Canvas>()) return CanvasLayout(canvas);
    UiLayout out;
    out.canvas = parent.canvas;
    const Transform& t = child.transform();
    if (const auto* r = child.GetComponent<UiRect>()) {
        const Vec2 psize = parent.rect.size();
        const Vec2 aMin = parent.rect.min + psize * r->anchorMin;
        const Vec2 aMax = parent.rect.min + psize * r->anchorMax;
        const Vec2 size = (aMax - aMin) + r->sizeDelta;
        const Vec2 pivotAt = aMin + (aMax - aMin) * r->pivot + r->anchoredPosition();
        out.rect = UiBox{-size * r->pivot, size * (Vec2(1, 1) - r->pivot)};
        out.toCanvas = parent.toCanvas * Translate(pivotAt) * RotateScale(t);
    } else {
        out.rect = parent.rect;
        out.toCanvas = parent.toCanvas * Translate(Vec2(t.localPosition())) * RotateScale(t);
    }
    return out;
}

UiLayout LayoutOf(const SceneObject& object) {
    if (const auto* canvas = object.GetComponent<Canvas>()) return CanvasLayout(canvas);
    const UiLayout parent = object.parent() ? LayoutOf(*object.parent()) : CanvasLayout(nullptr);
    return ChildLayout(parent, object);
}

const ClassInfo& UiRect::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<UiRect>("UiRect", &Component::StaticClass())
            .Field("anchorMin", &UiRect::anchorMin)
            .Field("anchorMax", &UiRect::anchorMax)
            .Field("pivot", &UiRect::pivot)
            .Field("sizeDelta", &UiRect::sizeDelta)
            .Computed("anchoredPosition", [](const UiRect& r) { return r.anchoredPosition(); })
            .Computed("canvasPosition", [](const UiRect& r) { return r.canvasPosition(); })
            .Computed("canvasRect",
                      [](const UiRect& r) {
                          const UiBox b = r.canvasBounds();
                          return std::vector<float>{b.min.x, b.min.y, b.max.x, b.max.y};
                      })
            .Build();
    return info;
}

Vec2 UiRect::anchoredPosition() const { return Vec2(transform().localPosition()); }

void UiRect::setAnchoredPosition(Vec2 position) {
    transform().setLocalPosition(Vec3(position, transform().localPosition().z));
}

void UiRect::setAnchoredPosition(const Vec3& position) { transform().setLocalPosition(position); }

void UiRect::Stretch(Vec2 minMargin, Vec2 maxMargin) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = -(minMargin + maxMargin);
    setAnchoredPosition((minMargin - maxMargin) * 0.5f);
}

UiLayout UiRect::layout() const { return LayoutOf(object()); }

Vec2 UiRect::canvasPosition() const { return layout().ToCanvas({0, 0}); }

void UiRect::setCanvasPosition(Vec2 canvasPoint) {
    // The pivot sits at parent.toCanvas * (base + anchoredPosition); solve in the parent's frame.
    const SceneObject* up = object().parent();
    const UiLayout parent = up ? LayoutOf(*up) : UiLayout{};
    const Vec2 inParent = parent.FromCanvas(canvasPoint);
    // The element's own layout follows from its parent's, already at hand: labels that follow
    // something on screen move every frame, and each walk up to the canvas costs.
    const UiLayout self = up && !object().GetComponent<Canvas>() ? ChildLayout(parent, object()) : layout();
    const Vec2 current = parent.FromCanvas(self.ToCanvas({0, 0}));
    setAnchoredPosition(anchoredPosition() + (inParent - current));
}

Canvas* UiRect::canvas() const { return layout().canvas; }

}  // namespace platform
