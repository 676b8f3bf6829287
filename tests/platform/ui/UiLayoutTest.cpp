/*
 * Builds small UI trees in a headless engine and compares the rectangles computed for them with
 * hand-worked numbers or with a second tree. The first half covers the arithmetic: anchors, pivot,
 * offset, scale and rotation down the parent chain, then the canvas's mapping to the window. The
 * second half covers remembered layouts. There each case builds the same tree in two engines,
 * takes the reference answer from one, and demands bit-identical results from the other after it
 * has already been queried or been handed its parent's layout.
 */
#include <cstring>
#include <functional>

#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRect.h"

using namespace platform;

namespace {

// One row of the layout table. The anchors are fractions of the parent's size, and sizeDelta is
// added to the span between them, so it is the plain size when both anchors coincide. The position
// then offsets the pivot point from its place in the anchored span.
struct LayoutCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
    UiBox expected;  // on the 1080 x 1920 canvas, y up
};

class UiLayoutTest : public ::testing::Test {
protected:
    Engine engine;
    // The members initialise in declaration order, so the engine must stay above the canvas
    // object, and that above its component.
    SceneObject& canvasObject = engine.CreateObject("Canvas");
    Canvas* canvas = canvasObject.AddComponent<Canvas>();

    UiRect& Add(SceneObject& parent, Vec2 aMin, Vec2 aMax, Vec2 pivot, Vec2 pos, Vec2 size) {
        SceneObject& o = engine.CreateObject("Element", &parent);
        auto* r = o.AddComponent<UiRect>();
        r->anchorMin = aMin;
        r->anchorMax = aMax;
        r->pivot = pivot;
        r->sizeDelta = size;
        r->setAnchoredPosition(pos);
        return *r;
    }
};

// The tolerance absorbs float rounding, and the label tells which table row failed, as all rows
// share these four checks.
void ExpectBox(const UiBox& actual, const UiBox& expected, const char* what) {
    EXPECT_NEAR(actual.min.x, expected.min.x, 1e-3) << what;
    EXPECT_NEAR(actual.min.y, expected.min.y, 1e-3) << what;
    EXPECT_NEAR(actual.max.x, expected.max.x, 1e-3) << what;
    EXPECT_NEAR(actual.max.y, expected.max.y, 1e-3) << what;
}

TEST_F(UiLayoutTest, RectanglesFollowAnchorsPivotAndPosition) {
    // Two rows traced. Stretch with margins: the width is 1080 - 40 = 1040 and the height 1920 -
    // 100 = 1820, centred, giving x 20 to 1060 and y 50 to 1870. Top strip: the width is 1080 + 0,
    // and the top edge hangs 2 below 1920 at 1918, so with a height of 150 the bottom is at 1768.
    const LayoutCase cases[] = {
        {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {200, 100}, {{440, 910}, {640, 1010}}},
        {"authored offset from centre",
         {.5f, .5f},
         {.5f, .5f},
         {.5f, .5f},
         {-75, -900},
         {100, 60},
         {{415, 30}, {515, 90}}},
        {"top-left corner, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {20, -20}, {300, 80}, {{20, 1820}, {320, 1900}}},
        {"bottom-right, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50}, {{1020, 10}, {1070, 60}}},
        {"stretch with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-40, -100}, {{20, 50}, {1060, 1870}}},
        {"top strip stretched across", {0, 1}, {1, 1}, {.5f, 1}, {0, -2}, {0, 150}, {{0, 1768}, {1080, 1918}}},
    };
    for (const auto& c : cases) {
        // Elements from earlier rows stay on the canvas; siblings have no influence on each
        // other's rectangles.
        UiRect& r = Add(canvasObject, c.anchorMin, c.anchorMax, c.pivot, c.position, c.sizeDelta);
        ExpectBox(r.canvasBounds(), c.expected, c.what);
    }
}

TEST_F(UiLayoutTest, ChildrenLayOutInsideTheirParentAndTakeItsScale) {
    // The pivot lands at (540 + 150, 960 - 2) = (690, 958), so the panel spans x 490 to 890 and y
    // 858 to 1058. The boxes below all derive from these edges.
    UiRect& panel = Add(canvasObject, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {150, -2}, {400, 200});
    UiRect& child = Add(panel.object(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 40});
    ExpectBox(child.canvasBounds(), {{840, 1018}, {890, 1058}}, "top-right of the panel");

    // A plain object in between passes its parent's rectangle on, adding its offset.
    SceneObject& group = engine.CreateObject("Group", &panel.object());
    group.transform().setLocalPosition({10, 20, 0});
    UiRect& inGroup = Add(group, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
    ExpectBox(inGroup.canvasBounds(), {{500, 878}, {510, 888}}, "bottom-left of the panel, shifted");

    // Scale applies about the pivot, to the element and everything in it.
    panel.transform().setLocalScale({2, 2, 1});
    // The pivot (690, 958) stays put while the half size doubles from 200 x 100 to 400 x 200. The
    // child doubles to 100 x 80 and keeps its top-right corner on the panel's, now at (1090,
    // 1158).
    ExpectBox(panel.canvasBounds(), {{290, 758}, {1090, 1158}}, "scaled panel");
    ExpectBox(child.canvasBounds(), {{990, 1078}, {1090, 1158}}, "child of scaled panel");
}

TEST_F(UiLayoutTest, RotationTurnsAboutThePivotAndHitTestsFollow) {
    UiRect& bar = Add(canvasObject, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {400, 20});
    bar.transform().setLocalEulerAngles({0, 0, 90});
    ExpectBox(bar.canvasBounds(), {{530, 760}, {550, 1160}}, "standing up");
    // This point is 140 above the centre, inside only once the bar stands up. The next one is 160
    // to the right, which the unturned bar, reaching x 740, would have contained.
    EXPECT_TRUE(bar.ContainsCanvasPoint({540, 1100}));
    EXPECT_FALSE(bar.ContainsCanvasPoint({700, 960}));
}

TEST_F(UiLayoutTest, CanvasPositionCanBeSetForFlyToEffects) {
    UiRect& panel = Add(canvasObject, {0, 1}, {0, 1}, {0, 1}, {100, -100}, {300, 300});
    UiRect& coin = Add(panel.object(), {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {40, 40});
    panel.transform().setLocalScale({0.5f, 0.5f, 1});
    // The target is in canvas units, so the panel's scale has to be divided out. The panel's
    // centre sits at (175, 1745), which makes the coin's offset (725, -1445) on the canvas but
    // (1450, -2890) in the panel's half-scale units.
    coin.setCanvasPosition({900, 300});
    EXPECT_NEAR(coin.canvasPosition().x, 900, 1e-3);
    EXPECT_NEAR(coin.canvasPosition().y, 300, 1e-3);
}

TEST_F(UiLayoutTest, CanvasScalesToTheWindowKeepingTheReferenceAreaVisible) {
    struct WindowCase {
        Vec2 window;
        float scale;
        Vec2 size;
    };
    // The scale is the smaller of the two window-to-reference ratios, so the whole reference area
    // fits. For 1280 x 2000 the ratios are about 1.185 and 1.042; the height decides, and the
    // width becomes 1280 / 1.042, about 1229 units.
    const WindowCase cases[] = {
        {{540, 960}, 0.5f, {1080, 1920}},                             // the desktop window: exact portrait ratio
        {{1280, 2000}, 2000 / 1920.f, {1280 * 1920 / 2000.f, 1920}},  // wider: extra room sideways
        {{540, 1170}, 0.5f, {1080, 2340}},                            // a tall phone: extra room vertically
    };
    for (const auto& c : cases) {
        engine.setScreenSize(c.window);
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
        EXPECT_NEAR(canvas->size().x, c.size.x, 0.01);
        EXPECT_NEAR(canvas->size().y, c.size.y, 0.01);
    }
    engine.setScreenSize({540, 960});
    const Vec2 pixel = canvas->CanvasToScreen({1080, 0});
    EXPECT_NEAR(pixel.x, 540, 1e-3);
    EXPECT_NEAR(pixel.y, 960, 1e-3);  // the canvas's bottom is the window's bottom row
}

// Each engine maps the UI onto its own screen, whichever engine was made last.
TEST(UiLayout, TheScreenMappingBelongsToItsEngine) {
    // The large engine is set up last, so a mapping shared between engines would give its numbers
    // for the small one too.
    Engine small, large;
    small.setScreenSize({540, 960});
    large.setScreenSize({1080, 1920});
    EXPECT_NEAR(UiEventSystem::Of(small).CanvasToScreen({1080, 0}).x, 540, 1e-3);
    EXPECT_NEAR(UiEventSystem::Of(large).CanvasToScreen({1080, 0}).x, 1080, 1e-3);
    // Pixel row 480 is halfway down the 960-pixel window, which is 960 units up a 1920-unit
    // canvas.
    EXPECT_NEAR(UiEventSystem::Of(small).ScreenToCanvas({270, 480}).y, 960, 1e-3);
    EXPECT_FLOAT_EQ(Canvas(small.screenSize()).scaleFactor(), 0.5f);
}

// Layouts are remembered between queries. Whatever changes after a query (a field of an
// ancestor, a transform, the screen, the tree itself), the next answer must be exactly what a
// freshly built copy of the changed tree gives.
struct Tree {
    Canvas* canvas;
    UiRect *panel, *other, *child;
    SceneObject* group;  // a plain object between the panel and the child
};

// Each level has something to contribute: stretched anchors on the panel, an offset on the group,
// a turn on the child. A change at one level therefore shows in the child's layout.
Tree BuildTree(Engine& engine) {
    auto& canvasObject = engine.CreateObject("Canvas");
    Tree t{canvasObject.AddComponent<Canvas>(), nullptr, nullptr, nullptr, nullptr};
    auto rect = [&](SceneObject& parent, Vec2 aMin, Vec2 aMax, Vec2 size) {
        auto* r = engine.CreateObject("Element", &parent).AddComponent<UiRect>();
        r->anchorMin = aMin;
        r->anchorMax = aMax;
        r->sizeDelta = size;
        return r;
    };
    t.panel = rect(canvasObject, {0.1f, 0.2f}, {0.9f, 0.6f}, {-20, 30});
    t.other = rect(canvasObject, {0, 1}, {0, 1}, {300, 200});
    t.group = &engine.CreateObject("Group", &t.panel->object());
    t.group->transform().setLocalPosition({15, -5, 0});
    t.child = rect(*t.group, {1, 0}, {1, 0}, {80, 40});
    t.child->setAnchoredPosition(Vec2(-30, 12));
    t.child->transform().setLocalEulerAngles({0, 0, 20});
    return t;
}

// Compares bits, not values, so even 0 and -0 differ. The canvas is left out because the two
// layouts may come from different engines.
bool SameLayout(const UiLayout& a, const UiLayout& b) {
    return std::memcmp(&a.toCanvas, &b.toCanvas, sizeof a.toCanvas) == 0 &&
           std::memcmp(&a.rect, &b.rect, sizeof a.rect) == 0;
}

TEST(UiLayoutMemo, AnswersFollowEveryChangeExactly) {
    struct Change {
        const char* what;
        std::function<void(Engine&, Tree&)> apply;
    };
    const Change changes[] = {
        {"an ancestor's size",
         [](Engine&, Tree& t) {
             // Assigned directly rather than through a setter, like the anchors and pivots below.
             // The panel's width goes from 0.8 * 1080 - 20 = 844 to 804.
             t.panel->sizeDelta = {-60, 90};
         }},
        {"an ancestor's anchors",
         [](Engine&, Tree& t) {
             t.panel->anchorMin = {0, 0};
         }},
        {"an ancestor's pivot",
         [](Engine&, Tree& t) {
             t.panel->pivot = {0, 1};
         }},
        {"its own pivot",
         [](Engine&, Tree& t) {
             t.child->pivot = {1, 1};
         }},
        {"its own anchored position", [](Engine&, Tree& t) { t.child->setAnchoredPosition(Vec2(5, 6)); }},
        {"an ancestor's scale",
         [](Engine&, Tree& t) {
             t.panel->transform().setLocalScale({0.5f, 2, 1});
         }},
        {"a plain ancestor's offset",
         [](Engine&, Tree& t) {
             t.group->transform().setLocalPosition({-40, 7, 0});
         }},
        {"its own turn",
         [](Engine&, Tree& t) {
             t.child->transform().setLocalEulerAngles({0, 0, -75});
         }},
        {"its own scale",
         [](Engine&, Tree& t) {
             t.child->transform().setLocalScale({1.5f, 1, 1});
         }},
        {"the screen",
         [](Engine& e, Tree&) {
             // The canvas grows from 1920 to 2340 units high, so the panel's lower anchor rises
             // from 384 to 468 and the child moves with it.
             e.setScreenSize({540, 1170});
         }},
        {"the canvas's reference size",
         [](Engine&, Tree& t) {
             t.canvas->referenceResolution = {720, 1280};
         }},
        {"its parent", [](Engine&, Tree& t) { t.group->SetParent(&t.other->object(), false); }},
        {"a canvas on an ancestor", [](Engine&, Tree& t) { t.panel->object().AddComponent<Canvas>(); }},
    };
    for (const Change& c : changes) {
        UiLayout expected;
        {
            // This tree is changed before its first layout query, so the child's answer cannot
            // come from a layout remembered before the change.
            Engine engine;
            Tree fresh = BuildTree(engine);
            c.apply(engine, fresh);
            expected = fresh.child->layout();
        }
        Engine engine;
        Tree warm = BuildTree(engine);
        // Copied, so it still holds the old answer after the change; the query also gives the
        // engine something to remember.
        const UiLayout before = warm.child->layout();
        ASSERT_TRUE(SameLayout(before, warm.child->layout())) << "a repeat query: " << c.what;
        c.apply(engine, warm);
        // Without this a change that moves nothing would let a stale answer pass.
        EXPECT_FALSE(SameLayout(before, expected)) << "the change must matter: " << c.what;
        EXPECT_TRUE(SameLayout(warm.child->layout(), expected)) << c.what;
        EXPECT_EQ(warm.child->canvas(), warm.child->layout().canvas) << c.what;
    }
}

// A caller that holds the parent's layout gets from it what the walk up to the canvas gives,
// for the measure and the move alike, wherever the element sits.
TEST(UiLayoutMemo, AGivenParentLayoutAnswersAsTheWalkDoes) {
    struct Case {
        const char* what;
        // May alter the tree before choosing the element, so it has to run before the parent's
        // layout is taken.
        std::function<UiRect*(Engine&, Tree&)> pick;
    };
    const Case cases[] = {
        {"a turned element under a plain object", [](Engine&, Tree& t) { return t.child; }},
        {"an element on the canvas", [](Engine&, Tree& t) { return t.panel; }},
        {"an element that is a canvas itself",
         [](Engine&, Tree& t) {
             t.other->object().AddComponent<Canvas>();
             return t.other;
         }},
        {"an element with no parent",
         [](Engine& e, Tree&) {
             auto* r = e.CreateObject("Loose").AddComponent<UiRect>();
             // The negative zero makes the bitwise comparison notice a path that adds an extra
             // zero, since -0 + 0 gives +0.
             r->setAnchoredPosition(Vec2(-0.f, 3));
             return r;
         }},
    };
    const Vec2 target(412.5f, -37.25f);
    for (const Case& c : cases) {
        UiLayout expected;
        Vec3 expectedAt;
        {
            Engine engine;
            Tree fresh = BuildTree(engine);
            UiRect* r = c.pick(engine, fresh);
            ASSERT_TRUE(SameLayout(r->layout(), r->layout())) << c.what;
            r->setCanvasPosition(target);
            expected = r->layout();
            expectedAt = r->transform().localPosition();
        }
        Engine engine;
        Tree warm = BuildTree(engine);
        UiRect* r = c.pick(engine, warm);
        const SceneObject* up = r->object().parent();
        // An element without a parent is given a default layout, which must act as the walk does
        // when it finds nothing above.
        const UiLayout parent = up ? LayoutOf(*up) : UiLayout{};
        EXPECT_TRUE(SameLayout(r->layoutIn(parent), r->layout())) << c.what;
        // The parent's layout was taken before this move and stays valid for the check after it,
        // because moving an element changes nothing above it.
        r->setCanvasPosition(target, parent);
        const Vec3 at = r->transform().localPosition();
        EXPECT_EQ(std::memcmp(&at, &expectedAt, sizeof at), 0) << c.what;
        EXPECT_TRUE(SameLayout(r->layoutIn(parent), expected)) << c.what;
    }
}

}  // namespace
