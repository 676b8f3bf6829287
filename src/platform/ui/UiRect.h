#pragma once
// Where a UI element sits inside its parent: anchors, pivot, anchored position, size delta.
//
// The anchored position is the object's local position (x and y, in reference units): the
// offset of the pivot from the anchor reference point. Keeping it in the transform lets the
// ordinary local moves, punch scales and z rotations of the tween system act on UI elements.
// The element's scale and z rotation apply about its pivot.
#include <array>
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ui/UiLayout.h"

namespace platform {

class Canvas;

class UiRect : public Component {
    PLATFORM_CLASS(UiRect)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    // Size beyond the distance between the anchors; the plain size when the anchors meet.
    Vec2 sizeDelta{100, 100};

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 position);
    // The game authors positions as (x, y, z); z is kept on the transform and not used here.
    void setAnchoredPosition(const Vec3& position);

    // Stretch to fill the parent, with optional margins (left, bottom) and (right, top).
    void Stretch(Vec2 minMargin = {0, 0}, Vec2 maxMargin = {0, 0});

    UiLayout layout() const;
    // The element's rectangle size in reference units, before scale.
    Vec2 size() const { return layout().rect.size(); }
    // The pivot point and the bounds on the canvas.
    Vec2 canvasPosition() const;
    UiBox canvasBounds() const { return layout().CanvasBounds(); }
    // Moves the element so that its pivot lands on this canvas point (for fly-to effects).
    void setCanvasPosition(Vec2 canvasPoint);

    // The same two for a caller that already holds the layout of the element's parent (as
    // LayoutOf gives it): followers that move an element and its child each frame would
    // otherwise walk up to the canvas for every question. The answers are those of layout()
    // and setCanvasPosition() bit for bit.
    UiLayout layoutIn(const UiLayout& parentLayout) const;
    void setCanvasPosition(Vec2 canvasPoint, const UiLayout& parentLayout);
    // And for one that also holds the element's own layout as it stands (layoutIn's answer).
    void setCanvasPosition(Vec2 canvasPoint, const UiLayout& parentLayout, const UiLayout& ownLayout);
    bool ContainsCanvasPoint(Vec2 canvasPoint) const { return layout().Contains(canvasPoint); }

    Canvas* canvas() const;

private:
    friend UiLayout StepDown(const UiLayout& parent, const SceneObject& child);

    // The last layout worked out for this element and everything it was worked out from.
    // Arrows and labels ask for the same layouts many times a frame while almost nothing
    // changes; a query whose inputs are all unchanged gets the same answer back.
    struct Memo {
        bool valid = false;
        std::uint64_t transformVersion = 0;  // bumps when this element or an ancestor moves
        Vec2 anchorMin{0, 0}, anchorMax{0, 0}, pivot{0, 0}, sizeDelta{0, 0};
        UiLayout parent;
        UiLayout result;
        // The two halves of the element's matrix: its place in the parent, and its own turn
        // and scale with the rotation and scale they came from.
        Vec2 pivotAt{0, 0};
        glm::mat3 placed{1.f};
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
        glm::mat3 turned{1.f};

        Memo() = default;
        // A copy belongs to another transform: it starts empty.
        Memo(const Memo&) {}
        Memo& operator=(const Memo&) {
            valid = false;
            return *this;
        }
    };
    mutable Memo memo_;
};

}  // namespace platform
