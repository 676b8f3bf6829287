// The development inspector's model: the folded tree, selection by path and by step, and the
// selected object's fields read live through the class tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/devtools/Inspector.h"

namespace platform {
namespace {

// Carries one field of each kind whose text the tests check: a float, a bool, a vector, a list and
// an object reference. The defaults here are the values the expected strings are written against.
class Gauge : public Behaviour {
    PLATFORM_CLASS(Gauge)
public:
    float level = 0.5f;
    bool armed = true;
    Vec3 offset{1, 2.25f, -3};
    // Eight entries are two more than the six the expected text lists, so the line must end with
    // "... 8 in all".
    std::vector<int> marks{1, 2, 3, 4, 5, 6, 7, 8};
    Ref<SceneObject> target;
};

// The names given to Field are the ones the expected lines start with, so renaming one here breaks
// the matching text. The static is built on the first call and shared by later ones.
const ClassInfo& Gauge::StaticClass() {
    static const ClassInfo info = ClassBuilder<Gauge>("Gauge", &Behaviour::StaticClass())
                                      .Field("level", &Gauge::level)
                                      .Field("armed", &Gauge::armed)
                                      .Field("offset", &Gauge::offset)
                                      .Field("marks", &Gauge::marks)
                                      .Field("target", &Gauge::target)
                                      .Build();
    return info;
}

struct InspectorFixture : ::testing::Test {
    Engine engine;
    // Declared after the engine because it is built from it, and so it is also destroyed first.
    Inspector inspector{engine};
    SceneObject* city = nullptr;
    SceneObject* tower = nullptr;
    Gauge* gauge = nullptr;

    // Builds City with children Park and Block, Tower under Block, and HUD as a second root. The
    // tests expect rows in this creation order.
    void SetUp() override {
        city = &engine.CreateObject("City");
        engine.CreateObject("Park", city);
        auto& block = engine.CreateObject("Block", city);
        tower = &engine.CreateObject("Tower", &block);
        gauge = tower->AddComponent<Gauge>();
        gauge->target = city;
        engine.CreateObject("HUD");
    }

    // Indents by two spaces per depth, so one string comparison checks order and nesting together:
    // Tower at depth 2 becomes "    Tower".
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& row : inspector.Rows()) out.push_back(std::string(2 * row.depth, ' ') + row.object->name());
        return out;
    }
    // Asks the inspector for its lines anew on each call, so two calls around a change show the
    // state before and after it. The 0.004 comes back in the cost line as 4.00 ms.
    std::vector<std::string> Texts(Inspector::Line::Kind kind) const {
        std::vector<std::string> out;
        for (const auto& line : inspector.Lines(20, 40, 0.004))
            if (line.kind == kind) out.push_back(line.text);
        return out;
    }
};

TEST_F(InspectorFixture, TreeStartsFoldedAndOpensTheWayToASelection) {
    EXPECT_EQ(Names(), (std::vector<std::string>{"City", "HUD"}));
    ASSERT_TRUE(inspector.Select("City/Block/Tower"));
    EXPECT_EQ(inspector.selected(), tower);
    EXPECT_EQ(Names(), (std::vector<std::string>{"City", "  Park", "  Block", "    Tower", "HUD"}));
    EXPECT_FALSE(inspector.Select("City/Nowhere"));
    EXPECT_EQ(inspector.selected(), tower);  // a bad path keeps the selection

    // Steps move through the listed rows and stop at the ends; Tab folds what is selected.
    inspector.Move(-2);
    // The rows are City, Park, Block, Tower, so two steps up from row 3 land on row 1.
    EXPECT_EQ(inspector.selected()->name(), "Park");
    inspector.Move(-10);
    EXPECT_EQ(inspector.selected(), city);
    inspector.Toggle();
    EXPECT_EQ(Names(), (std::vector<std::string>{"City", "HUD"}));
    // Folding City left two rows, so ten steps down stop at the second.
    inspector.Move(10);
    EXPECT_EQ(inspector.selected()->name(), "HUD");
}

TEST_F(InspectorFixture, SelectedObjectShowsItsComponentsAndLiveFields) {
    ASSERT_TRUE(inspector.Select("City/Block/Tower"));
    const auto fields = Texts(Inspector::Line::Kind::Field);
    // Searches the copy taken above, which later changes to the gauge don't touch; that is why the
    // text is fetched again further down.
    auto has = [&](const std::string& text) { return std::find(fields.begin(), fields.end(), text) != fields.end(); };
    EXPECT_TRUE(has("  level = 0.500"));
    EXPECT_TRUE(has("  armed = true"));
    EXPECT_TRUE(has("  offset = [1.000, 2.250, -3.000]"));
    EXPECT_TRUE(has("  marks = [1, 2, 3, 4, 5, 6, ... 8 in all]"));
    EXPECT_TRUE(has("  target = \"City\""));
    const auto headings = Texts(Inspector::Line::Kind::Heading);
    EXPECT_NE(std::find(headings.begin(), headings.end(), "Gauge"), headings.end());

    // Live: the next look shows the changed value; a switched-off behaviour says so.
    gauge->level = 2;
    gauge->setEnabled(false);
    const auto after = Texts(Inspector::Line::Kind::Field);
    EXPECT_NE(std::find(after.begin(), after.end(), "  level = 2.000"), after.end());
    const auto headingsAfter = Texts(Inspector::Line::Kind::Heading);
    EXPECT_NE(std::find(headingsAfter.begin(), headingsAfter.end(), "Gauge  (off)"), headingsAfter.end());

    const auto selected = Texts(Inspector::Line::Kind::Selected);
    // Asserted rather than expected, because the next line indexes the first element.
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_NE(selected[0].find("Tower"), std::string::npos);
    const auto cost = Texts(Inspector::Line::Kind::Cost);
    ASSERT_EQ(cost.size(), 1u);
    EXPECT_NE(cost[0].find("drawing 4.00 ms"), std::string::npos) << cost[0];
}

TEST_F(InspectorFixture, ADestroyedSelectionLeavesNothingSelected) {
    ASSERT_TRUE(inspector.Select("City/Block/Tower"));
    // Destroys Block, the parent, so the selected Tower goes with its subtree. No frame runs
    // before the checks, so the selection must already read as null.
    engine.Destroy(tower->parent());
    EXPECT_EQ(inspector.selected(), nullptr);
    EXPECT_EQ(Texts(Inspector::Line::Kind::Heading).back(), "(nothing selected)");
    // City stays unfolded although the selection below it is gone.
    EXPECT_EQ(Names(), (std::vector<std::string>{"City", "  Park", "HUD"}));
    inspector.Move(1);  // picks up again from the top
    EXPECT_EQ(inspector.selected(), city);
}

TEST(InspectorShort, KeepsValuesOnOneLine) {
    EXPECT_EQ(Inspector::Short("null"), "none");
    EXPECT_EQ(Inspector::Short("[0.5,[1,2]]"), "[0.500, [1, 2]]");
    // The limit counts the whole result: one quote, 16 letters and three dots make 20, and the
    // closing quote is dropped.
    EXPECT_EQ(Inspector::Short("\"" + std::string(80, 'x') + "\"", 20), "\"" + std::string(16, 'x') + "...");
}

}  // namespace
}  // namespace platform
