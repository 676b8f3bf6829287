/*
 * On each late update the active arrow children are sorted by the screen edge they point at, then
 * moved with their name labels to free places along those edges. OnLateUpdate fills the working
 * lists, place handles one edge at a time, and SpreadAlong solves the spacing in one dimension.
 * The top and bottom must be placed before the sides, because arrows they cannot hold go into
 * overflow_ and join the side lists. Slots already given out collect in taken_, so the edges
 * placed later steer round them.
 */
#include "round/ArrowNames.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ClassInfo.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace game {

using platform::UiBox;
using platform::Vec2;

const platform::ClassInfo& ArrowNames::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<ArrowNames>("ArrowNames", &platform::Behaviour::StaticClass())
            .Field("safeMargin", &ArrowNames::safeMargin)
            .Field("gap", &ArrowNames::gap)
            .Build();
    return info;
}

// Three passes: merge neighbours that would meet into runs, push the results upwards off the
// blocked spans, and, if anything then ends past hi, sweep back down from the far end. The input
// must be sorted by wanted, since merging and both sweeps look at neighbours only.
void ArrowNames::SpreadAlong(std::vector<Item>& items, float lo, float hi, const std::vector<Span>& blocked,
                             float gap) {
    if (items.empty()) return;
    // Runs of items that would meet, each centred on where its members want to be. A run's
    // "ideal" is the mean of the starts its members would give it.
    struct Run {
        std::size_t first, count;
        float start, length, sumIdeal;
    };
    thread_local std::vector<Run> runs;
    runs.clear();
    auto settle = [&](Run& r) {
        // The inner max keeps the clamp's bounds in order when a run is longer than the line; such
        // a run starts at lo and sticks out past hi, which the later passes deal with.
        r.start = std::clamp(r.sumIdeal / static_cast<float>(r.count), lo, std::max(lo, hi - r.length));
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        Run run{i, 1, 0, items[i].length, items[i].wanted - items[i].length / 2};
        settle(run);
        runs.push_back(run);
        // A merge can move the joined run down onto the one before it, so the check repeats until
        // the last two runs stand a gap apart or one is left.
        while (runs.size() >= 2) {
            Run& top = runs.back();
            Run& prev = runs[runs.size() - 2];
            if (prev.start + prev.length + gap <= top.start) break;
            // The ideals of the run joining on are shifted back by what now lies in front of them,
            // so this must come before prev.length grows. Two items of length 10 wanted at 50 and
            // 52 with gap 4 have ideal starts 45 and 47: the sum is 45 + 47 - 14 = 78, the run
            // starts at 39, and the centres land on 44 and 58, evenly about 51.
            prev.sumIdeal += top.sumIdeal - static_cast<float>(top.count) * (prev.length + gap);
            prev.length += gap + top.length;
            prev.count += top.count;
            settle(prev);
            runs.pop_back();
        }
    }
    for (const Run& r : runs) {
        float s = r.start;
        for (std::size_t k = r.first; k < r.first + r.count; ++k) {
            items[k].placed = s + items[k].length / 2;
            s += items[k].length + gap;
        }
    }

    // Off the blocked spans: up past them, then back down from the far end for what overran.
    auto pushUp = [&](float s, float len) {
        // Leaving one span can land the item in another that was already checked, hence the
        // repeats. The start only grows, so a span once left is never met again, and one pass more
        // than there are spans is enough.
        for (std::size_t pass = 0; pass <= blocked.size(); ++pass) {
            bool moved = false;
            for (const Span& b : blocked)
                if (s < b.hi && s + len > b.lo) s = b.hi, moved = true;
            if (!moved) break;
        }
        return s;
    };
    // The mirror of pushUp: it takes the item's end, not its start, and moves it down to the lower
    // side of a span.
    auto pushDown = [&](float e, float len) {
        for (std::size_t pass = 0; pass <= blocked.size(); ++pass) {
            bool moved = false;
            for (const Span& b : blocked)
                if (e - len < b.hi && e > b.lo) e = b.lo, moved = true;
            if (!moved) break;
        }
        return e;
    };
    float cursor = lo;
    bool overran = false;
    for (Item& it : items) {
        // The cursor holds the previous item's end plus the gap, so an item pushed off a span
        // pushes its followers along and the order stays.
        const float s = pushUp(std::max(it.placed - it.length / 2, cursor), it.length);
        it.placed = s + it.length / 2;
        cursor = s + it.length + gap;
        overran = overran || s + it.length > hi;
    }
    if (overran) {
        cursor = hi;
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            // Items that already end below the cursor stay put unless a span is in the way. With a
            // line from 0 to 20, gap 4 and two items of length 10, the second moves back to end at
            // 20 and the first then has to end at 6. It starts at -4, below lo, and is the one
            // reported as not fitting.
            const float e = pushDown(std::min(it->placed + it->length / 2, cursor), it->length);
            it->placed = e - it->length / 2;
            cursor = e - it->length - gap;
        }
    }
    for (Item& it : items) {
        const float s = it.placed - it.length / 2, e = it.placed + it.length / 2;
        // The 0.01 absorbs float rounding at the ends of the line. Touching a blocked span is
        // allowed, as the comparisons are strict.
        it.fits = s >= lo - 0.01f && e <= hi + 0.01f &&
                  std::none_of(blocked.begin(), blocked.end(), [&](const Span& b) { return s < b.hi && e > b.lo; });
    }
}

// The arrow of a slot: against its edge, centred at `along`.
UiBox ArrowNames::arrowBox(const Arrow& a, Edge edge, float along) const {
    const float m = safeMargin, h = a.half;
    Vec2 c(0, 0);
    // Canvas y grows upwards, so the top edge lies at size_.y and the bottom at 0.
    switch (edge) {
        case kRight: c = {size_.x - m - h, along}; break;
        case kLeft: c = {m + h, along}; break;
        case kTop: c = {along, size_.y - m - h}; break;
        case kBottom: c = {along, m + h}; break;
    }
    return {c - Vec2(h), c + Vec2(h)};
}

// What an arrow and its name take of the screen at `along` on an edge: the name sits inward
// of the arrow, beside it on a side edge and under (or over) it on the top (or bottom).
UiBox ArrowNames::slotBox(const Arrow& a, Edge edge, float along) const {
    UiBox box = arrowBox(a, edge, along);
    if (!a.nameRect) return box;
    const Vec2 n = a.nameSize;
    switch (edge) {
        case kRight: box.min.x -= gap + n.x; break;
        case kLeft: box.max.x += gap + n.x; break;
        case kTop: box.min.y -= gap + n.y; break;
        case kBottom: box.max.y += gap + n.y; break;
    }
    const bool side = edge == kRight || edge == kLeft;
    // The slot's length along the edge is the longer of arrow and name, centred on the same point.
    // An arrow of half 20 with a 120 by 30 name and gap 4 takes 164 by 40 on a side edge, but 120
    // by 74 on the top.
    const float len = side ? std::max(box.size().y, n.y) : std::max(box.size().x, n.x);
    if (side)
        box.min.y = along - len / 2, box.max.y = along + len / 2;
    else
        box.min.x = along - len / 2, box.max.x = along + len / 2;
    return box;
}

void ArrowNames::place(std::vector<std::size_t>& ids, Edge edge) {
    if (ids.empty()) return;
    const bool side = edge == kRight || edge == kLeft;
    auto wanted = [&](std::size_t id) { return side ? arrows_[id].at.y : arrows_[id].at.x; };
    // Arrows wanting the same position keep their order in ids, so ties are settled the same way
    // for the same input.
    std::stable_sort(ids.begin(), ids.end(), [&](std::size_t a, std::size_t b) { return wanted(a) < wanted(b); });
    // The strip along the edge that the widest slot takes; whatever lies across it is blocked.
    UiBox strip{{1e9f, 1e9f}, {-1e9f, -1e9f}};
    items_.clear();
    for (std::size_t id : ids) {
        const UiBox s = slotBox(arrows_[id], edge, wanted(id));
        strip.min = glm::min(strip.min, s.min);
        strip.max = glm::max(strip.max, s.max);
        items_.push_back({wanted(id), side ? s.size().y : s.size().x, 0, false});
    }
    blocked_.clear();
    auto block = [&](const UiBox& b) {
        // A box that does not reach into the strip cannot collide with any slot here, so it must
        // not cost room along the edge.
        const bool across = side ? (b.min.x < strip.max.x && b.max.x > strip.min.x)
                                 : (b.min.y < strip.max.y && b.max.y > strip.min.y);
        if (!across) return;
        if (side)
            blocked_.push_back({b.min.y - gap, b.max.y + gap});
        else
            blocked_.push_back({b.min.x - gap, b.max.x + gap});
    };
    // Both kinds are widened by the gap at either end, which keeps slots a gap away from panels
    // and from slots of edges placed earlier.
    for (const UiBox& p : panels_) block(p);
    for (const UiBox& t : taken_) block(t);
    const float lo = safeMargin, hi = (side ? size_.y : size_.x) - safeMargin;
    SpreadAlong(items_, lo, hi, blocked_, gap);

    // SpreadAlong keeps the order, so items_[k] still belongs to ids[k].
    for (std::size_t k = 0; k < ids.size(); ++k) {
        Arrow& a = arrows_[ids[k]];
        const Item& it = items_[k];
        // The top and the bottom pass what they cannot hold to the side edges, near that end.
        if (!it.fits && !side) {
            // Moving the wanted point to the very top or bottom makes the arrow sort towards that
            // end of the side edge it is handed to. The x stays, as OnLateUpdate picks the side
            // from it. A side edge has nowhere to pass arrows on to, so there they are placed even
            // when they do not fit.
            a.at = edge == kTop ? Vec2(a.at.x, size_.y) : Vec2(a.at.x, 0.f);
            overflow_.push_back(ids[k]);
            continue;
        }
        const UiBox arrow = arrowBox(a, edge, it.placed);
        const UiBox slot = slotBox(a, edge, it.placed);
        taken_.push_back(slot);
        const platform::UiLayout own = a.rect->layoutIn(above_);
        a.rect->setCanvasPosition(arrow.center(), above_, own);
        if (!a.nameRect) continue;
        Vec2 name(0, 0);
        switch (edge) {
            case kRight: name = {arrow.min.x - gap - a.nameSize.x / 2, it.placed}; break;
            case kLeft: name = {arrow.max.x + gap + a.nameSize.x / 2, it.placed}; break;
            case kTop: name = {it.placed, arrow.min.y - gap - a.nameSize.y / 2}; break;
            case kBottom: name = {it.placed, arrow.max.y + gap + a.nameSize.y / 2}; break;
        }
        // The text is aligned towards its arrow, so a name shorter than its box still reads right
        // beside it.
        if (a.label)
            a.label->alignment = edge == kRight  ? platform::TextAlignment::MiddleRight
                                 : edge == kLeft ? platform::TextAlignment::MiddleLeft
                                                 : platform::TextAlignment::MiddleCenter;
        // The name hangs under its arrow, so its parent's layout is the arrow's as moved.
        const platform::UiLayout arrowLayout = platform::ChildLayout(above_, *a.object);
        a.nameRect->setCanvasPosition(name, arrowLayout, a.nameRect->layoutIn(arrowLayout));
    }
}

void ArrowNames::OnLateUpdate() {
    panels_.clear();
    for (const auto& ref : keepClear) {
        platform::SceneObject* panel = ref.get();
        const auto* rect = panel && panel->activeInHierarchy() ? panel->GetComponent<platform::UiRect>() : nullptr;
        if (rect) panels_.push_back(rect->canvasBounds());
    }
    // The arrows hang under this object, which nothing here moves: its layout is worked out
    // once, and each arrow's from it.
    above_ = platform::LayoutOf(object());
    if (!above_.canvas) return;
    size_ = above_.canvas->size();
    arrows_.clear();
    for (const auto& child : object().children()) {
        platform::SceneObject* arrow = child.get();
        if (!arrow || !arrow->activeInHierarchy()) continue;
        const auto* image = arrow->GetComponent<platform::RawImage>();
        // An arrow whose image is switched off counts as not shown and takes no room.
        auto* rect = image && image->enabled() ? arrow->GetComponent<platform::UiRect>() : nullptr;
        if (!rect) continue;
        const UiBox box = rect->layoutIn(above_).CanvasBounds();
        Arrow a{arrow, rect, nullptr, nullptr, box.center(), std::max(box.size().x, box.size().y) / 2, {0, 0}, kRight};
        platform::SceneObject* label = arrow->child(0);
        if (auto* nameRect = label && label->activeInHierarchy() ? label->GetComponent<platform::UiRect>() : nullptr) {
            a.nameRect = nameRect;
            a.label = label->GetComponent<platform::Text>();
            a.nameSize = nameRect->sizeDelta;
        }
        // The edge the arrow points at: where the line from the screen's centre leaves it.
        const Vec2 d = (a.at - size_ / 2.f) / (size_ / 2.f);
        // The offset from the centre is measured in half screens, so the larger part tells which
        // edge the line crosses first. On a 1920 by 1080 canvas an arrow at (1800, 900) gives
        // (0.875, 0.67) and belongs to the right edge; a tie goes to a side.
        a.edge = std::abs(d.x) >= std::abs(d.y) ? (d.x >= 0 ? kRight : kLeft) : (d.y >= 0 ? kTop : kBottom);
        arrows_.push_back(a);
    }
    if (arrows_.empty()) return;
    for (auto& ids : byEdge_) ids.clear();
    overflow_.clear();
    taken_.clear();
    for (std::size_t k = 0; k < arrows_.size(); ++k) byEdge_[arrows_[k].edge].push_back(k);
    place(byEdge_[kTop], kTop);
    place(byEdge_[kBottom], kBottom);
    for (std::size_t id : overflow_) byEdge_[arrows_[id].at.x >= size_.x / 2 ? kRight : kLeft].push_back(id);
    place(byEdge_[kRight], kRight);
    place(byEdge_[kLeft], kLeft);
}

}  // namespace game
