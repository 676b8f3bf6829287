/*
 * Turns one drawn frame of UI into a list of readable complaints about its layout. AuditLayout
 * walks the drawn items once, measures each label's text and sorts what it meets into three lists:
 * elements that must not clash, solid images that can hide them, and icons on buttons. Text fit is
 * judged during that walk. The safe area, overlap and icon checks come afterwards and look at the
 * listed elements that no later solid image covers. Text is measured in pixels, and the results
 * are turned back into canvas units for the later checks.
 */
#ifdef SLIME_HAS_DESKTOP
#include "LayoutAudit.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"

namespace game::testing {

namespace {

using platform::SceneObject;
using platform::UiBox;
using platform::Vec2;

std::string PathOf(const SceneObject& object) {
    std::string path = object.name();
    for (const SceneObject* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
    return path;
}

// The search starts at the parent, so a button's own object does not count as lying under itself.
// With nested buttons the nearest one wins.
const SceneObject* ButtonAbove(const SceneObject& object) {
    for (const SceneObject* p = object.parent(); p; p = p->parent())
        if (p->GetComponent<platform::Button>()) return p;
    return nullptr;
}

// An object is not its own ancestor here, so callers that also want to exclude the object itself
// compare the pointers first.
bool IsAncestor(const SceneObject& maybeAncestor, const SceneObject& object) {
    for (const SceneObject* p = object.parent(); p; p = p->parent())
        if (p == &maybeAncestor) return true;
    return false;
}

// What is drawn of one label or button, in canvas units.
struct Shown {
    // Borrowed from the engine's scene, so a Shown is good only while that scene stays as it was
    // when audited.
    const SceneObject* object = nullptr;
    UiBox bounds;
    std::size_t order = 0;  // draw order
    const platform::Canvas* canvas = nullptr;
    bool button = false;
    // Both widths stay 0 for buttons, pictures, solids and icons, which keeps them out of the
    // wrapping check.
    float oneLine = 0;  // a label's width on one line, and its box's (canvas units)
    float boxWidth = 0;
};

float Alpha(const platform::Graphic& g) { return g.color.a * platform::GroupAlpha(g.object()); }

bool Degenerate(const UiBox& b) { return b.size().x < 0.5f || b.size().y < 0.5f; }

// A label's box placed as the renderer places its text: by the alignment inside the rect.
UiBox InkBounds(const platform::UiLayout& layout, const platform::Text& text, Vec2 ink) {
    // In a rect running from x 0 to 100, ink 40 wide lands on 0..40 when aligned left, 30..70 when
    // centred and 60..100 when aligned right. A positive vertical alignment puts the ink against
    // max.y.
    const UiBox r = layout.rect;
    const int ax = platform::AlignX(text.alignment), ay = platform::AlignY(text.alignment);
    const float x0 = ax < 0 ? r.min.x : (ax > 0 ? r.max.x - ink.x : r.center().x - ink.x * 0.5f);
    const float y0 = ay > 0 ? r.max.y - ink.y : (ay < 0 ? r.min.y : r.center().y - ink.y * 0.5f);
    // Only the rect is replaced, so the rest of the element's layout still counts when
    // CanvasBounds works out the final box.
    platform::UiLayout inkLayout = layout;
    inkLayout.rect = UiBox{{x0, y0}, {x0 + ink.x, y0 + ink.y}};
    return inkLayout.CanvasBounds();
}

UiBox Intersection(const UiBox& a, const UiBox& b) {
    // The max corner is never let below the min corner, so boxes that do not meet give size 0
    // instead of a negative one: 0..10 against 20..30 becomes 20..20.
    return UiBox{glm::max(a.min, b.min), glm::max(glm::min(a.max, b.max), glm::max(a.min, b.min))};
}

bool Covers(const UiBox& outer, const UiBox& inner) {
    // Half a unit of slack on each side keeps rounding in the layout from breaking an exact fit.
    return outer.min.x <= inner.min.x + 0.5f && outer.min.y <= inner.min.y + 0.5f &&
           outer.max.x >= inner.max.x - 0.5f && outer.max.y >= inner.max.y - 0.5f;
}

std::string Box(const UiBox& b) {
    return fmt::format("[{:.0f},{:.0f} .. {:.0f},{:.0f}]", b.min.x, b.min.y, b.max.x, b.max.y);
}

}  // namespace

std::vector<std::string> AuditLayout(const platform::Engine& engine, platform::desktop::TextMeasure& measure,
                                     const LayoutAuditOptions& options) {
    std::vector<std::string> findings;
    const std::vector<platform::UiDrawItem> items = platform::CollectUi(engine);
    const float pixelsPerUnit = platform::Canvas().scaleFactor();

    std::vector<Shown> shown;
    // Solid images and the dim layers behind popups: what was drawn before them underneath
    // is hidden or plainly in the background, and cannot clash with what comes on top.
    std::vector<Shown> solids;
    // Icons drawn on buttons (a coin, a video mark): the button's own captions must stay off them.
    std::vector<Shown> icons;
    // The index in items doubles as the draw order, so a higher order means drawn later, on top.
    for (std::size_t i = 0; i < items.size(); ++i) {
        const SceneObject& object = *items[i].object;
        const platform::UiLayout& layout = items[i].layout;
        for (const platform::Graphic* g : object.GetComponents<platform::Graphic>()) {
            if (!g->enabled() || Alpha(*g) < 0.05f) continue;
            const UiBox bounds = layout.CanvasBounds();
            if (Degenerate(bounds)) continue;
            if (const auto* text = dynamic_cast<const platform::Text*>(g)) {
                if (text->text.empty()) continue;
                // The font is measured at the whole pixel size it has on screen, and at least 1:
                // size 25 at 0.5 pixels per unit gives 12.5, rounded to 13.
                const int px = std::max(1, static_cast<int>(std::lround(text->fontSize * pixelsPerUnit)));
                const Vec2 box = layout.rect.size() * pixelsPerUnit;
                const platform::desktop::TextExtent e =
                    measure.Measure(text->text, px, text->bold, text->wrap ? box.x : 0);
                const std::string path = PathOf(object);
                // A label yields at most one of these two findings, the split word first. The size
                // test allows one pixel over before it complains.
                if (e.brokenWord)
                    findings.push_back(fmt::format("{}: \"{}\" splits a word to fit {:.0f} units", path, text->text,
                                                   layout.rect.size().x));
                else if (e.width > box.x + 1 || e.height > box.y + 1)
                    findings.push_back(fmt::format("{}: \"{}\" needs {:.0f} x {:.0f} units, its box is {:.0f} x {:.0f}",
                                                   path, text->text, e.width / pixelsPerUnit, e.height / pixelsPerUnit,
                                                   layout.rect.size().x, layout.rect.size().y));
                // The ink is cut to the label's rect, so text too big for its box is reported as
                // that and not again as overlaps outside the box.
                const Vec2 ink = glm::min(Vec2(e.width, e.height) / pixelsPerUnit, layout.rect.size());
                const float oneLine = measure.Measure(text->text, px, text->bold, 0).width / pixelsPerUnit;
                shown.push_back(
                    {&object, InkBounds(layout, *text, ink), i, layout.canvas, false, oneLine, layout.rect.size().x});
            } else if (const auto* image = dynamic_cast<const platform::Image*>(g)) {
                // An image counts as an element of its own only when it sits on a button; other
                // images may serve as solids or icons but are not checked for overlaps among
                // themselves.
                if (object.GetComponent<platform::Button>()) shown.push_back({&object, bounds, i, layout.canvas, true});
                if (Alpha(*image) >= 0.5f && image->type == platform::Image::Type::Simple)
                    solids.push_back({&object, bounds, i, layout.canvas, false});
                // Having a button above is what makes an image an icon, so ButtonAbove cannot
                // return null for the entries of this list.
                if (!object.GetComponent<platform::Button>() && ButtonAbove(object))
                    icons.push_back({&object, bounds, i, layout.canvas, false});
            } else if (dynamic_cast<const platform::RawImage*>(g)) {
                // A picture on its own (an off-screen arrow) clashes with labels as a label does.
                shown.push_back({&object, bounds, i, layout.canvas, false});
            }
        }
    }

    // A label or button under a later solid or dimming image that covers it all is not clashing.
    auto hidden = [&](const Shown& s) {
        // A solid that is an ancestor of the element is its own background and does not hide it.
        // Partial cover does not count either: the element stays visible and is judged whole.
        return std::any_of(solids.begin(), solids.end(), [&](const Shown& solid) {
            return solid.order > s.order && solid.object != s.object && !IsAncestor(*solid.object, *s.object) &&
                   Covers(solid.bounds, s.bounds);
        });
    };
    std::vector<Shown> visible;
    for (const Shown& s : shown)
        if (!hidden(s)) visible.push_back(s);

    for (const Shown& s : visible) {
        if (!s.canvas) continue;
        const Vec2 size = s.canvas->size();
        // With the default margin of 8, a 1080 x 1920 canvas gives a safe area from 8,8 to
        // 1072,1912.
        const UiBox safe{{options.safeMargin, options.safeMargin}, size - options.safeMargin};
        if (!Covers(safe, s.bounds))
            findings.push_back(
                fmt::format("{}: {} leaves the safe area {}", PathOf(*s.object), Box(s.bounds), Box(safe)));
    }

    for (std::size_t a = 0; a < visible.size(); ++a) {
        for (std::size_t b = a + 1; b < visible.size(); ++b) {
            const Shown& x = visible[a];
            const Shown& y = visible[b];
            // A caption on its own button, or a label inside another, is meant to overlap.
            // Starting b after a means a pair is looked at once.
            if (x.object == y.object || IsAncestor(*x.object, *y.object) || IsAncestor(*y.object, *x.object)) continue;
            const UiBox overlap = Intersection(x.bounds, y.bounds);
            // Both axes must exceed the tolerance: an overlap 300 wide but 3 high is let through
            // at the default of 4.
            if (overlap.size().x <= options.overlapTolerance || overlap.size().y <= options.overlapTolerance) continue;
            findings.push_back(fmt::format("{} {} overlaps {} {}", PathOf(*x.object), Box(x.bounds), PathOf(*y.object),
                                           Box(y.bounds)));
        }
    }

    // A caption beside an icon keeps to one line: wrapped, its lines crowd round the icon.
    for (const Shown& s : visible) {
        const SceneObject* button = s.button ? nullptr : ButtonAbove(*s.object);
        // A non-zero oneLine comes only from a label, so whatever gets past this line has a Text
        // component to quote below.
        if (!button || s.oneLine <= s.boxWidth + 1) continue;
        if (std::any_of(icons.begin(), icons.end(),
                        [&](const Shown& icon) { return ButtonAbove(*icon.object) == button; }))
            findings.push_back(
                fmt::format("{}: \"{}\" wraps on a button with an icon ({:.0f} units on one line, its box {:.0f})",
                            PathOf(*s.object), s.object->GetComponent<platform::Text>()->text, s.oneLine, s.boxWidth));
    }
    for (const Shown& icon : icons) {
        const SceneObject* button = ButtonAbove(*icon.object);
        for (const Shown& s : visible) {
            // Only captions of the same button are compared. An icon that holds the caption, or is
            // held by it, is a backing rather than a neighbour.
            if (s.button || ButtonAbove(*s.object) != button || IsAncestor(*icon.object, *s.object) ||
                IsAncestor(*s.object, *icon.object) || !s.object->GetComponent<platform::Text>())
                continue;
            const UiBox overlap = Intersection(icon.bounds, s.bounds);
            if (overlap.size().x <= options.overlapTolerance || overlap.size().y <= options.overlapTolerance) continue;
            findings.push_back(fmt::format("{} {} runs into its button's icon {} {}", PathOf(*s.object), Box(s.bounds),
                                           PathOf(*icon.object), Box(icon.bounds)));
        }
    }
    return findings;
}

}  // namespace game::testing
#endif  // SLIME_HAS_DESKTOP
