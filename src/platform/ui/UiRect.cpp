#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/ClassInfo.h"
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
    const Quat& q = t.localRotation();
    // Most elements never turn; an unturned one gives angle 0 exactly, so skip the trigonometry.
    const bool unturned = q.w == 1.f && q.x == 0.f && q.y == 0.f && q.z == 0.f && !std::signbit(q.x) &&
                          !std::signbit(q.y) && !std::signbit(q.z);
    float c = 1.f, s = 0.f;
    if (!unturned) {
        const Vec3 x = q * Vec3(1, 0, 0);
        const float angle = std::atan2(x.y, x.x);
        c = std::cos(angle);
        s = std::sin(angle);
    }
    const Vec3 scale = t.localScale();
    glm::mat3 m(1.f);
    m[0] = Vec3(c * scale.x, s * scale.x, 0);
    m[1] = Vec3(-s * scale.y, c * scale.y, 0);
    return m;
}

// Bit for bit, so that a sign of zero or a NaN that would change the answer also counts.
bool SameBits(Vec2 a, Vec2 b) { return std::memcmp(&a, &b, sizeof(Vec2)) == 0; }
bool SameBits(const UiLayout& a, const UiLayout& b) {
    return a.canvas == b.canvas && std::memcmp(&a.toCanvas, &b.toCanvas, sizeof(a.toCanvas)) == 0 &&
           std::memcmp(&a.rect, &b.rect, sizeof(a.rect)) == 0;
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

// The child's layout from its parent's, for a child that is no canvas itself.
UiLayout StepDown(const UiLayout& parent, const SceneObject& child) {
    const Transform& t = child.transform();
    if (const auto* r = child.GetComponent<UiRect>()) {
        UiRect::Memo& memo = r->memo_;
        const std::uint64_t version = t.version();
        const bool sameParent = memo.valid && SameBits(memo.parent, parent);
        if (sameParent && memo.transformVersion == version && SameBits(memo.anchorMin, r->anchorMin) &&
            SameBits(memo.anchorMax, r->anchorMax) && SameBits(memo.pivot, r->pivot) &&
            SameBits(memo.sizeDelta, r->sizeDelta))
            return memo.result;
        UiLayout out;
        out.canvas = parent.canvas;
        const Vec2 psize = parent.rect.size();
        const Vec2 aMin = parent.rect.min + psize * r->anchorMin;
        const Vec2 aMax = parent.rect.min + psize * r->anchorMax;
        const Vec2 size = (aMax - aMin) + r->sizeDelta;
        const Vec2 pivotAt = aMin + (aMax - aMin) * r->pivot + r->anchoredPosition();
        out.rect = UiBox{-size * r->pivot, size * (Vec2(1, 1) - r->pivot)};
        // An element that follows something moves and turns in separate steps: whichever half
        // of the product did not change is taken as it was.
        if (!sameParent || !SameBits(memo.pivotAt, pivotAt)) memo.placed = parent.toCanvas * Translate(pivotAt);
        const Quat& turn = t.localRotation();
        const Vec3& scale = t.localScale();
        if (!memo.valid || std::memcmp(&memo.rotation, &turn, sizeof turn) != 0 ||
            std::memcmp(&memo.scale, &scale, sizeof scale) != 0) {
            memo.turned = RotateScale(t);
            memo.rotation = turn;
            memo.scale = scale;
        }
        out.toCanvas = memo.placed * memo.turned;
        memo.valid = true;
        memo.transformVersion = version;
        memo.anchorMin = r->anchorMin;
        memo.anchorMax = r->anchorMax;
        memo.pivot = r->pivot;
        memo.sizeDelta = r->sizeDelta;
        memo.pivotAt = pivotAt;
        memo.parent = parent;
        memo.result = out;
        return out;
    }
    UiLayout out;
    out.canvas = parent.canvas;
    out.rect = parent.rect;
    out.toCanvas = parent.toCanvas * Translate(Vec2(t.localPosition())) * RotateScale(t);
    return out;
}

UiLayout ChildLayout(const UiLayout& parent, const SceneObject& child) {
    if (const auto* canvas = child.GetComponent<Canvas>()) return CanvasLayout(canvas);
    return StepDown(parent, child);
}

UiLayout LayoutOf(const SceneObject& object) {
    // Up to the nearest canvas, then back down; UI trees are shallow, so the way down fits on
    // the stack, and a deeper one finishes from its own ancestor's layout.
    constexpr int kMaxDepth = 32;
    const SceneObject* chain[kMaxDepth];
    int depth = 0;
    const SceneObject* at = &object;
    const Canvas* canvas = nullptr;
    while (at && !(canvas = at->GetComponent<Canvas>())) {
        if (depth == kMaxDepth) break;
        chain[depth++] = at;
        at = at->parent();
    }
    UiLayout layout = at && !canvas ? LayoutOf(*at) : CanvasLayout(canvas);
    while (depth > 0) layout = StepDown(layout, *chain[--depth]);
    return layout;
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

UiLayout UiRect::layoutIn(const UiLayout& parentLayout) const {
    return object().parent() ? ChildLayout(parentLayout, object()) : layout();
}

void UiRect::setCanvasPosition(Vec2 canvasPoint) {
    const SceneObject* up = object().parent();
    setCanvasPosition(canvasPoint, up ? LayoutOf(*up) : UiLayout{});
}

void UiRect::setCanvasPosition(Vec2 canvasPoint, const UiLayout& parentLayout) {
    // The element's own layout follows from its parent's, already at hand: labels that follow
    // something on screen move every frame, and each walk up to the canvas costs.
    setCanvasPosition(canvasPoint, parentLayout, layoutIn(parentLayout));
}

void UiRect::setCanvasPosition(Vec2 canvasPoint, const UiLayout& parentLayout, const UiLayout& ownLayout) {
    // The pivot sits at parent.toCanvas * (base + anchoredPosition); solve in the parent's frame.
    const glm::mat3 fromCanvas = glm::inverse(parentLayout.toCanvas);
    const Vec2 inParent(fromCanvas * Vec3(canvasPoint, 1.f));
    const Vec2 current(fromCanvas * Vec3(ownLayout.ToCanvas({0, 0}), 1.f));
    setAnchoredPosition(anchoredPosition() + (inParent - current));
}

// The canvas a layout belongs to is the nearest one up the tree; finding it needs no layout.
Canvas* UiRect::canvas() const { return object().GetComponentInParent<Canvas>(); }

}  // namespace platform
