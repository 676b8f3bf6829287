// The star bar: points fill it, a full bar earns one star, three stars finish a tier.
#include <gtest/gtest.h>

#include "arena/slimeCharacter.h"
#include "core/ContentTypes.h"
#include "game/GameFixture.h"
#include "platform/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "round/StarSystem.h"
#include "round/stars.h"

namespace game {
namespace {

// Drives the home screen's star bar and the ratings built from its saved result. Progress lives in
// the prefs, so a test that needs a starting state writes them before Home() loads the scene, lets
// Fill() run the bar to its end, then compares label, slider and star images with what was stored
// back. Points left over after a star stay in the prefs until UpdateStar() starts another fill.
// The last test builds its own rating objects and checks them in the home scene and under the bots
// of a play scene.
class StarSystemTest : public testing::GameFixture {
protected:
    // Looks the bar up on every call, so the helpers still work after Load() has replaced the
    // scene. The result is dereferenced unchecked: call Home() first.
    StarSystem& bar() { return *engine().FindObjectOfType<StarSystem>(); }
    std::string label() { return bar().valueText->text; }
    float value() { return bar().slider->value(); }
    bool shown(const platform::Ref<platform::Image>& star) { return star->object().activeSelf(); }
    void Home() {
        Load(kHomeScene);
        StepFrames(1);
    }
    // Runs the bar's fill to its end.
    void Fill() { StepSeconds(0.6); }
};

TEST_F(StarSystemTest, FreshInstallShowsAnEmptyBarWithTheFirstStarColoured) {
    Home();
    Fill();
    auto& b = bar();
    EXPECT_EQ(label(), "0/100");
    EXPECT_FLOAT_EQ(value(), 0);
    EXPECT_TRUE(shown(b.Star1));
    EXPECT_TRUE(shown(b.Star2));
    EXPECT_FALSE(shown(b.Star3));
    EXPECT_EQ(b.Star1->color, b.EnabledColor);
    EXPECT_EQ(b.Star2->color, b.DisableColor);
    EXPECT_EQ(prefs().GetInt("StarCount", -1), 1);
}

TEST_F(StarSystemTest, AFullBarEarnsOneStarAndKeepsTheRest) {
    prefs().SetInt("Progression", 120);
    Home();
    // Two short steps replace Fill() here: at 0.3 s the slider still stands at full, and at 0.5 s
    // the star is paid (120 - 100 leaves 20) while its punch tween is still running.
    StepSeconds(0.3);
    EXPECT_FLOAT_EQ(value(), 100) << "a fill past the end shows a full bar";
    StepSeconds(0.2);
    auto& b = bar();
    EXPECT_EQ(label(), "20/100");
    EXPECT_EQ(prefs().GetInt("Star", -1), 2);
    EXPECT_EQ(prefs().GetInt("OldVal", -1), 20);
    EXPECT_EQ(prefs().GetInt("Progression", -1), 20);
    EXPECT_EQ(b.Star1->color, b.EnabledColor);
    EXPECT_EQ(b.Star2->color, b.EnabledColor);
    EXPECT_TRUE(shown(b.Star3));
    EXPECT_TRUE(engine().tweens().IsTweening(b.Star2->transform())) << "the new star is punched";
}

TEST_F(StarSystemTest, PointsForTwoStarsTakeTwoFills) {
    prefs().SetInt("Progression", 250);
    Home();
    Fill();
    EXPECT_EQ(prefs().GetInt("Star", -1), 2);
    EXPECT_EQ(prefs().GetInt("Progression", -1), 150);
    // The first fill took 100 of the 250 points. The 150 left would pay for another star but are
    // still stored, so this call starts the second fill.
    bar().UpdateStar();
    Fill();
    // The third star finishes bronze: the silver tier starts at its first star.
    EXPECT_EQ(prefs().GetInt("FullStars", -1), 2);
    EXPECT_EQ(prefs().GetInt("Star", -1), 1);
}

TEST_F(StarSystemTest, TheThirdStarStartsTheNextTierWithTheBarFull) {
    prefs().SetInt("Star", 2);
    prefs().SetInt("Progression", 100);
    Home();
    Fill();
    EXPECT_EQ(prefs().GetInt("FullStars", -1), 2);
    EXPECT_EQ(prefs().GetInt("Star", -1), 1);
    EXPECT_EQ(prefs().GetInt("Progression", -1), 0);
    EXPECT_EQ(prefs().GetInt("OldVal", -1), 0);
    // The stored points are already back to 0, but the bar keeps showing the finished fill until
    // the next UpdateStar().
    EXPECT_EQ(label(), "100/100");
    EXPECT_FLOAT_EQ(value(), 100);
    // The silver tier colours its stars silver.
    bar().UpdateStar();
    EXPECT_EQ(bar().EnabledColor, bar().Silver);
    EXPECT_EQ(bar().Star1->color, bar().Silver);
}

TEST_F(StarSystemTest, PointsPaidWhileTheBarFillsAreCountedOnce) {
    struct Case {
        const char* name;
        int star, points, paid;  // saved before the home screen, and paid during its fill
        int tier, endStar, endPoints;
    };
    // First case: 60 + 40 = 100 completes the third star, so tier 2 opens at star 1 with 0 points.
    // Second case: 120 + 40 = 160, less 100 for one star, leaves 60 at star 2.
    const Case cases[] = {
        // The fill in flight ends first; the paid points then finish the tier, once.
        {"the prize completes a tier", 2, 60, 40, 2, 1, 0},
        // The fill in flight earns its star from the stored points, the prize's included.
        {"the fill in flight earns a star", 1, 120, 40, 1, 2, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every key is written again on each pass, because the case before leaves its own tier,
        // star and points behind.
        prefs().SetInt("FullStars", 1);
        prefs().SetInt("Star", c.star);
        prefs().SetInt("Progression", c.points);
        prefs().SetInt("OldVal", 0);
        Home();
        StepFrames(2);
        // The prize has to land while the fill is running; without this check a finished fill
        // would let the case pass without testing the overlap.
        ASSERT_TRUE(engine().tweens().IsTweening(StarSystem::kFillTweenId));
        prefs().SetInt("Progression", c.points + c.paid);  // a daily or wheel prize
        bar().UpdateStar();
        // Long enough for the fill in flight and a second one after it.
        StepSeconds(2);
        EXPECT_EQ(prefs().GetInt("FullStars", -1), c.tier);
        EXPECT_EQ(prefs().GetInt("Star", -1), c.endStar);
        EXPECT_EQ(prefs().GetInt("Progression", -1), c.endPoints);
    }
}

TEST_F(StarSystemTest, EveryTierDoneOnlyStoresTheLastStar) {
    prefs().SetInt("FullStars", 4);
    prefs().SetInt("Star", 1);
    prefs().SetInt("Progression", 70);
    Home();
    Fill();
    // With FullStars at 4 the star jumps from 1 to 3, and the 70 points are neither spent nor
    // cleared.
    EXPECT_EQ(prefs().GetInt("Star", -1), 3);
    EXPECT_EQ(prefs().GetInt("Progression", -1), 70);
    EXPECT_EQ(prefs().GetInt("FullStars", -1), 4);
}

TEST_F(StarSystemTest, RatingsShowTheSavedStarsOrARandomOneUnderARival) {
    // The player's own rating: nothing with no coloured star.
    Load(kHomeScene);
    StepFrames(1);
    // Written after the load, since the home screen's bar stores a StarCount of its own.
    prefs().SetInt("StarCount", 0);
    auto& holder = engine().CreateObject("RatingHolder");
    auto makeRating = [&](platform::SceneObject& parent) -> stars& {
        auto& root = engine().CreateObject("Rating", &parent);
        auto* r = root.AddComponent<stars>();
        // Pointers to the three fields let the loop below wire each group by index.
        platform::Ref<platform::SceneObject>* groups[3] = {&r->Star1, &r->Star2, &r->Star3};
        for (int k = 0; k < 3; ++k) {
            auto& g = engine().CreateObject("Stars" + std::to_string(k + 1), &root);
            // Group k gets k + 1 images: one, two, then three stars.
            for (int s = 0; s <= k; ++s) engine().CreateObject("Star", &g).AddComponent<platform::Image>();
            *groups[k] = &g;
        }
        return *r;
    };
    auto& mine = makeRating(holder);
    StepSeconds(1);
    EXPECT_EQ(mine.rating(), 0);
    for (auto* g : {mine.Star1.get(), mine.Star2.get(), mine.Star3.get()}) EXPECT_FALSE(g->activeSelf());

    // Under a bot: a rating from 1 to 3, shown in its tier colour after half a second.
    Load(kPlaySceneSmall);
    StepFrames(1);
    auto bots = engine().FindObjectsOfType<slimeCharacter>();
    int rated = 0;
    for (auto* bot : bots) {
        if (!bot->isEnemy) continue;
        auto& r = makeRating(bot->object());
        StepSeconds(0.6);
        ASSERT_GE(r.rating(), 1);
        ASSERT_LE(r.rating(), 3);
        platform::SceneObject* group = r.rating() == 1   ? r.Star1.get()
                                       : r.rating() == 2 ? r.Star2.get()
                                                         : r.Star3.get();
        EXPECT_TRUE(group->activeSelf());
        EXPECT_EQ(group->children().front()->GetComponent<platform::Image>()->color, r.colour());
        ++rated;
    }
    // Fails when no enemy was found, as the loop would then have checked nothing.
    EXPECT_GT(rated, 0);
}

}  // namespace
}  // namespace game
