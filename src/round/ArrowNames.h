#pragma once
// Lays out the off-screen arrows and their names as one row per screen edge: each arrow keeps
// its side of the screen and its order along that edge, the arrows spread along the edge so
// that no two arrows or names meet, the names read level beside (or under) their arrows, and
// nothing sits on a HUD panel (board, timer, score). An edge with no room (the top, under the
// HUD) hands its arrows on to the side edges.
#include <cstddef>
#include <vector>

#include "platform/Engine.h"
#include "platform/ui/UiLayout.h"

namespace platform {
class UiRect;
class Text;
}  // namespace platform

namespace game {

class ArrowNames : public platform::Behaviour {
    PLATFORM_CLASS(ArrowNames)
public:
    // Distance kept from every canvas edge, in reference units.
    float safeMargin = 16;
    // Room left between two arrows' rows, between an arrow and its name, and around a panel.
    float gap = 4;
    // Panels of the HUD that arrows and names stay off. Only the shown ones count.
    std::vector<platform::Ref<platform::SceneObject>> keepClear;

    void OnLateUpdate() override;

    // One thing to place along a line: where it would like its centre, and its length.
    struct Item {
        float wanted = 0;
        float length = 0;
        float placed = 0;  // its centre, once placed
        bool fits = false;
    };
    struct Span {
        float lo = 0;
        float hi = 0;
    };
    // Places the items (sorted by wanted) along [lo, hi] in their order, each as near its
    // wanted centre as the others allow, a gap apart, none on a blocked span. Crowded items
    // share the move: a run of them centres on where they want to be. Items that cannot fit
    // are left with fits false, the first ones along the line.
    static void SpreadAlong(std::vector<Item>& items, float lo, float hi, const std::vector<Span>& blocked, float gap);

private:
    enum Edge { kRight, kLeft, kTop, kBottom };
    struct Arrow {
        platform::SceneObject* object;
        platform::UiRect* rect;
        platform::UiRect* nameRect;  // null when the arrow shows no name
        platform::Text* label;
        platform::Vec2 at;        // the arrow's centre on the canvas
        float half;               // half the arrow's extent, whichever way it turns
        platform::Vec2 nameSize;  // the name's box
        Edge edge;
    };
    void place(std::vector<std::size_t>& ids, Edge edge);
    platform::UiBox slotBox(const Arrow& a, Edge edge, float along) const;
    platform::UiBox arrowBox(const Arrow& a, Edge edge, float along) const;

    // Working lists, kept between frames so that a frame allocates nothing.
    std::vector<platform::UiBox> panels_, taken_;
    std::vector<Arrow> arrows_;
    std::vector<std::size_t> byEdge_[4], overflow_;
    std::vector<Item> items_;
    std::vector<Span> blocked_;
    platform::UiLayout above_;
    platform::Vec2 size_{0, 0};
};

}  // namespace game
