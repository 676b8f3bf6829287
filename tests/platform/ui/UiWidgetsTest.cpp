#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRect.h"

using namespace platform;

namespace {

// A canvas with helpers to add elements; headless, so window pixels are reference units
// with y down.
class UiFixture : public ::testing::Test {
protected:
    Engine engine;
    UiEventSystem& events = UiEventSystem::Of(engine);

    SceneObject& MakeCanvas(int sortOrder) {
        SceneObject& o = engine.CreateObject("Canvas" + std::to_string(sortOrder));
        o.AddComponent<Canvas>()->sortOrder = sortOrder;
        return o;
    }
    SceneObject& Box(SceneObject& parent, const std::string& name, Vec2 centre, Vec2 size) {
        SceneObject& o = engine.CreateObject(name, &parent);
        auto* r = o.AddComponent<UiRect>();
        r->anchorMin = r->anchorMax = {0, 0};
        r->sizeDelta = size;
        r->setAnchoredPosition(centre);
        o.AddComponent<Image>();
        return o;
    }
    Button& MakeButton(SceneObject& parent, const std::string& name, Vec2 centre, int& clicks) {
        SceneObject& o = Box(parent, name, centre, {200, 100});
        auto* b = o.AddComponent<Button>();
        b->onClick.AddListener([&clicks] { ++clicks; });
        return *b;
    }
    // Canvas point (y up) to the headless window pixel (y down).
    static Vec2 Px(Vec2 canvasPoint) { return {canvasPoint.x, 1920 - canvasPoint.y}; }
    void Tap(Vec2 canvasPoint) {
        events.PointerDown(Px(canvasPoint));
        events.PointerUp(Px(canvasPoint));
    }
};

TEST_F(UiFixture, ButtonClickRunsListenersOnlyWhenInteractableAndShown) {
    SceneObject& canvas = MakeCanvas(0);
    int clicks = 0;
    Button& b = MakeButton(canvas, "Play", {540, 960}, clicks);
    b.onClick.AddListener([&] { clicks += 10; });

    EXPECT_TRUE(events.Press(b));
    EXPECT_EQ(clicks, 11);

    struct Case {
        const char* what;
        std::function<void()> breakIt, fixIt;
    };
    CanvasGroup* group = canvas.AddComponent<CanvasGroup>();
    const Case cases[] = {
        {"not interactable", [&] { b.interactable = false; }, [&] { b.interactable = true; }},
        {"hidden", [&] { b.object().SetActive(false); }, [&] { b.object().SetActive(true); }},
        {"parent hidden", [&] { canvas.SetActive(false); }, [&] { canvas.SetActive(true); }},
        {"component disabled", [&] { b.setEnabled(false); }, [&] { b.setEnabled(true); }},
        {"group not interactable", [&] { group->interactable = false; }, [&] { group->interactable = true; }},
    };
    for (const auto& c : cases) {
        clicks = 0;
        c.breakIt();
        EXPECT_FALSE(events.Press(b)) << c.what;
        EXPECT_FALSE(b.Click()) << c.what;
        EXPECT_EQ(clicks, 0) << c.what;
        c.fixIt();
        EXPECT_TRUE(events.Press(b)) << c.what;
    }

    b.onClick.RemoveAllListeners();
    clicks = 0;
    EXPECT_TRUE(b.Click());
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, ListenerThatDisablesOrClearsTheButtonDoesNotBreakTheDispatch) {
    SceneObject& canvas = MakeCanvas(0);
    int clicks = 0;
    Button& b = MakeButton(canvas, "Next", {540, 960}, clicks);
    // As a result screen does: the first press makes the button non-interactable at once.
    b.onClick.AddListener([&] {
        b.interactable = false;
        b.onClick.RemoveAllListeners();
    });
    b.onClick.AddListener([&] { ++clicks; });
    EXPECT_TRUE(b.Click());
    EXPECT_EQ(clicks, 2);  // every listener of that press still ran
    EXPECT_FALSE(b.Click());
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiFixture, PressesHitTheTopMostElementAndStayOffTheJoystick) {
    SceneObject& low = MakeCanvas(0);
    SceneObject& high = MakeCanvas(5);
    int under = 0, over = 0, sibling = 0;
    MakeButton(low, "Under", {540, 960}, under);
    // Created first but on the higher canvas: it is on top.
    Button& top = MakeButton(high, "Over", {540, 960}, over);
    // Later siblings draw over earlier ones.
    MakeButton(low, "Left", {300, 300}, sibling);
    SceneObject& cover = Box(low, "Cover", {300, 300}, {50, 50});

    Tap({540, 960});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);

    // A non-interactable top button swallows the press; nothing under it clicks.
    top.interactable = false;
    Tap({540, 960});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    EXPECT_TRUE(events.IsOverUi(Px({540, 960})));

    // Hidden elements are not hit.
    top.object().SetActive(false);
    Tap({540, 960});
    EXPECT_EQ(under, 1);

    // A plain image drawn over a button takes the press; one that is not a raycast target does not.
    Tap({300, 300});
    EXPECT_EQ(sibling, 0);
    cover.GetComponent<Image>()->raycastTarget = false;
    Tap({300, 300});
    EXPECT_EQ(sibling, 1);

    // The play area is not UI: the press is left to the joystick.
    EXPECT_FALSE(events.PointerDown(Px({900, 1500})));
    events.PointerUp(Px({900, 1500}));
}

TEST_F(UiFixture, ClickNeedsTheReleaseOnThePressedButton) {
    SceneObject& canvas = MakeCanvas(0);
    int a = 0, b = 0;
    MakeButton(canvas, "A", {200, 200}, a);
    MakeButton(canvas, "B", {800, 200}, b);
    EXPECT_TRUE(events.PointerDown(Px({200, 200})));
    events.PointerUp(Px({800, 200}));  // slid off onto another button
    EXPECT_EQ(a + b, 0);
    events.PointerDown(Px({200, 200}));
    events.PointerUp(Px({210, 190}));
    EXPECT_EQ(a, 1);
}

TEST_F(UiFixture, InputFieldTypingKeepsToTheCharacterLimit) {
    SceneObject& canvas = MakeCanvas(0);
    SceneObject& o = Box(canvas, "Name", {540, 1500}, {600, 100});
    auto* field = o.AddComponent<InputField>();
    SceneObject& label = engine.CreateObject("Text", &o);
    field->textComponent = label.AddComponent<Text>();
    SceneObject& hint = engine.CreateObject("Placeholder", &o);
    field->placeholder = hint.AddComponent<Text>();
    field->setCharacterLimit(6);
    std::vector<std::string> changes, ended;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ended.push_back(s); });

    EXPECT_FALSE(events.TypeText("x"));  // nothing is focused yet
    Tap({540, 1500});
    ASSERT_EQ(events.focused(), field);

    EXPECT_TRUE(events.TypeText("Jo\n\t"));  // control characters are dropped
    EXPECT_TRUE(events.TypeText("sé"));      // limits count characters, not bytes
    EXPECT_TRUE(events.TypeText("phine"));   // cut at the limit
    EXPECT_EQ(field->text(), "Joséph");
    EXPECT_FALSE(hint.activeSelf());
    EXPECT_FALSE(events.TypeText("!"));  // full
    EXPECT_EQ(InputField::CharacterCount(field->text()), 6);
    EXPECT_TRUE(events.Backspace());
    EXPECT_TRUE(events.Backspace());
    EXPECT_TRUE(events.Backspace());  // removes the whole two-byte é
    EXPECT_EQ(field->text(), "Jos");
    EXPECT_EQ(label.GetComponent<Text>()->text, "Jos");
    EXPECT_EQ(changes.size(), 6u);

    // A press elsewhere ends the edit.
    Tap({100, 100});
    EXPECT_EQ(events.focused(), nullptr);
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], "Jos");

    // Text set by code is cut too; clearing it shows the placeholder again.
    field->setText("Alexandria");
    EXPECT_EQ(field->text(), "Alexan");
    field->setText("");
    EXPECT_TRUE(hint.activeSelf());

    // A non-interactable field cannot be focused.
    field->interactable = false;
    Tap({540, 1500});
    EXPECT_EQ(events.focused(), nullptr);
}

TEST_F(UiFixture, SliderClampsItsValueAndMovesItsFill) {
    SceneObject& canvas = MakeCanvas(0);
    SceneObject& o = Box(canvas, "Bar", {540, 200}, {800, 40});
    auto* slider = o.AddComponent<Slider>();
    SceneObject& fill = engine.CreateObject("Fill", &o);
    auto* fillRect = fill.AddComponent<UiRect>();
    fillRect->Stretch();
    slider->fillRect = fillRect;
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

    slider->setMaxValue(7);
    slider->setMinValue(0);
    slider->setValue(3);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 3 / 7.f);
    EXPECT_NEAR(fillRect->canvasBounds().max.x, 140 + 800 * 3 / 7.f, 1e-2);
    slider->setValue(12);
    EXPECT_FLOAT_EQ(slider->value(), 7);
    slider->setValue(-1);
    EXPECT_FLOAT_EQ(slider->value(), 0);
    slider->setMaxValue(7);  // no change, no call
    EXPECT_EQ(seen, (std::vector<float>{3, 7, 0}));

    // Lowering the maximum pulls the value down with it.
    slider->setValue(6);
    slider->setMaxValue(4);
    EXPECT_FLOAT_EQ(slider->value(), 4);

    // An empty range reads as empty, not as a division by zero.
    slider->setMaxValue(0);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0);

    // Dragging sets the value from the pointer.
    slider->setMaxValue(10);
    events.PointerDown(Px({140 + 800 * 0.25f, 200}));
    EXPECT_NEAR(slider->value(), 2.5f, 1e-3);
    events.PointerDrag(Px({2000, 200}));
    EXPECT_FLOAT_EQ(slider->value(), 10);
    events.PointerUp(Px({2000, 200}));
}

TEST_F(UiFixture, ImageFillCoversTheFilledShare) {
    SceneObject& canvas = MakeCanvas(0);
    auto* image = Box(canvas, "Fill", {100, 100}, {100, 100}).GetComponent<Image>();
    image->type = Image::Type::Filled;
    image->setFillAmount(1.7f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 1);
    image->setFillAmount(-2);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0);
    EXPECT_FALSE(image->FillCovers({0.5f, 0.5f}));

    struct Case {
        Image::FillMethod method;
        int origin;
        bool clockwise;
        float amount;
        Vec2 uv;
        bool covered;
    };
    using M = Image::FillMethod;
    const Case cases[] = {
        {M::Horizontal, 0, true, 0.3f, {0.2f, 0.5f}, true},
        {M::Horizontal, 0, true, 0.3f, {0.4f, 0.5f}, false},
        {M::Horizontal, 1, true, 0.3f, {0.9f, 0.5f}, true},
        {M::Vertical, 0, true, 0.5f, {0.5f, 0.4f}, true},
        {M::Vertical, 0, true, 0.5f, {0.5f, 0.6f}, false},
        // Radial from the top, clockwise: a quarter covers the upper-right quadrant only.
        {M::Radial360, 2, true, 0.25f, {0.7f, 0.7f}, true},
        {M::Radial360, 2, true, 0.25f, {0.3f, 0.7f}, false},
        {M::Radial360, 2, true, 0.25f, {0.7f, 0.3f}, false},
        {M::Radial360, 2, false, 0.25f, {0.3f, 0.7f}, true},
        {M::Radial360, 0, true, 0.5f, {0.3f, 0.5f}, true},  // from the bottom, clockwise: the left half
        {M::Radial360, 0, true, 0.5f, {0.7f, 0.5f}, false},
    };
    for (const auto& c : cases) {
        image->fillMethod = c.method;
        image->fillOrigin = c.origin;
        image->fillClockwise = c.clockwise;
        image->setFillAmount(c.amount);
        EXPECT_EQ(image->FillCovers(c.uv), c.covered)
            << static_cast<int>(c.method) << " origin " << c.origin << " at " << c.uv.x << "," << c.uv.y;
    }
    image->type = Image::Type::Simple;  // fill only applies to filled images
    EXPECT_TRUE(image->FillCovers({0.9f, 0.9f}));
}

TEST_F(UiFixture, FieldsAreInspectableByName) {
    SceneObject& canvas = MakeCanvas(3);
    int clicks = 0;
    Button& b = MakeButton(canvas, "Play", {540, 960}, clicks);
    b.interactable = false;
    const ClassInfo& info = b.classInfo();
    ASSERT_NE(info.FindField("interactable"), nullptr);
    EXPECT_EQ((*info.FindField("interactable"))(b), false);
    auto* image = b.object().GetComponent<Image>();
    image->setFillAmount(0.25f);
    EXPECT_EQ((*image->classInfo().FindField("fillAmount"))(*image), 0.25f);
    auto* rect = b.object().GetComponent<UiRect>();
    EXPECT_EQ((*rect->classInfo().FindField("canvasRect"))(*rect), (nlohmann::json{440, 910, 640, 1010}));
}

}  // namespace
