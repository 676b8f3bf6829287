#pragma once
// Layout of UI elements on their canvas.
//
// Canvas space is in reference units with the origin at the bottom-left corner of the canvas
// and y pointing up. Each element has its own frame whose origin is its pivot; its rectangle
// lives in that frame, and a 2D affine matrix takes the frame to canvas space (it carries the
// translation, z rotation and x/y scale of every element up the chain).
#include <array>

#include <glm/mat3x3.hpp>

#include "platform/Math.h"

namespace platform {

class SceneObject;
class Canvas;

struct UiBox {
    Vec2 min{0, 0};
    Vec2 max{0, 0};

    Vec2 size() const { return max - min; }
    Vec2 center() const { return (min + max) * 0.5f; }
    bool Contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
    friend bool operator==(const UiBox&, const UiBox&) = default;
};

struct UiLayout {
    glm::mat3 toCanvas{1.f};  // element frame -> canvas space
    UiBox rect;               // the element's rectangle in its own frame
    Canvas* canvas = nullptr;

    Vec2 ToCanvas(Vec2 local) const { return Vec2(toCanvas * Vec3(local, 1.f)); }
    Vec2 FromCanvas(Vec2 canvasPoint) const { return Vec2(glm::inverse(toCanvas) * Vec3(canvasPoint, 1.f)); }
    // Corners on the canvas: bottom-left, bottom-right, top-right, top-left.
    std::array<Vec2, 4> Corners() const {
        return {ToCanvas(rect.min), ToCanvas({rect.max.x, rect.min.y}), ToCanvas(rect.max),
                ToCanvas({rect.min.x, rect.max.y})};
    }
    // Axis-aligned bounds of the corners on the canvas.
    UiBox CanvasBounds() const;
    bool Contains(Vec2 canvasPoint) const { return rect.Contains(FromCanvas(canvasPoint)); }
};

// Layout of a child given its parent's. Objects without a UiRect keep their parent's
// rectangle and add their own transform; a Canvas starts a fresh layout.
UiLayout ChildLayout(const UiLayout& parent, const SceneObject& child);
// Layout of any object, computed up its parent chain. Outside any canvas, the chain starts
// from a reference-sized canvas.
UiLayout LayoutOf(const SceneObject& object);

}  // namespace platform
