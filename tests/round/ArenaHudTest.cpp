// The in-round HUD: the leaderboard's ranking and slides, the VS kills-left bar, the kill
// comments, the off-screen arrows, the halftime countdown and offer, the extra-time
// countdown, and the level-time counter.
#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "arena/slimeCharacter.h"
#include "round/GameMode.h"
#include "scenes/SceneKit.h"
#include "game/GameFixture.h"
#include "platform/Log.h"
#include "platform/ads/AdvertService.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "arena/FaceArrowScript.h"
#include "arena/FaceToCam.h"
#include "round/HalftimeController.h"
#include "round/HalftimeTimer.h"
#include "round/KillComments.h"
#include "round/Leaderboard.h"
#include "round/LeftToKill.h"
#include "round/ScoreBarInfo.h"
#include "round/levelTimeMapper.h"
#include "round/stars.h"
#include "services/AdUnitIDManager.h"
#include "services/Monetization.h"

namespace game {
namespace {

using platform::SceneObject;
using platform::Vec3;

// --- the leaderboard, on a bare board --------------------------------------------------------

class LeaderboardRankingTest : public ::testing::Test {
protected:
    // The engine holds the objects made in SetUp, and the raw pointers below only refer to their
    // components, so nothing here deletes them.
    platform::Engine engine;
    Leaderboard* board = nullptr;
    std::vector<ScoreBarInfo*> bars;

    void SetUp() override {
        auto& root = engine.CreateObject("Board");
        board = root.AddComponent<Leaderboard>();
        for (int k = 0; k < 4; ++k) {
            auto& slot = engine.CreateObject("Slot" + std::to_string(k), &root);
            // Slot k sits 60 units below the one before it, which gives the y values 0, -60, -120
            // and -180 that the tests compare against.
            slot.transform().setLocalPosition({0, -60.f * k, 0});
            board->Slots.emplace_back(&slot);
        }
        for (const char* name : {"A", "B", "C", "D"}) {
            auto& bar = engine.CreateObject(name, &root);
            bars.push_back(bar.AddComponent<ScoreBarInfo>());
            // The same bars go into two lists. UpdateSlots reorders Scores, while bars keeps the
            // creation order A, B, C, D, so a test can still reach a given bar by a fixed index.
            board->Scores.emplace_back(bars.back());
        }
        platform::testing::Step(engine, 1);
    }
    // The index is the creation order, not the rank: y(1) is B's height wherever B is placed on
    // the board.
    float y(int bar) const { return bars[static_cast<std::size_t>(bar)]->transform().localPosition().y; }
};

// B and C tie at 9 and B comes first in the list, so it must stay ahead of C. A with 5 and D with
// 2 follow, which gives BCAD.
TEST_F(LeaderboardRankingTest, RanksHighestFirstAndKeepsListOrderForEqualScores) {
    const int scores[] = {5, 9, 9, 2};
    for (int k = 0; k < 4; ++k) bars[static_cast<std::size_t>(k)]->Score = scores[k];
    // The list is read straight after this call with no frame in between, so the reordering has to
    // be immediate. The movement of the bars takes time and is checked separately below.
    board->UpdateSlots();
    std::string order;
    for (const auto& bar : board->Scores) order += bar->object().name();
    EXPECT_EQ(order, "BCAD");

    // The slide must be finished within this time, since the exact comparisons below leave no room
    // for a bar still on its way to its slot.
    platform::testing::StepSeconds(engine, 0.31);
    EXPECT_FLOAT_EQ(y(1), 0);    // B on top
    EXPECT_FLOAT_EQ(y(2), -60);  // C
    EXPECT_FLOAT_EQ(y(0), -120);
    EXPECT_FLOAT_EQ(y(3), -180);
}

// The first slide heads for slot 3 at -180 and is interrupted partway. The wide bounds of -10 and
// -170 prove that the bar is between the ends without depending on the exact shape of the motion.
TEST_F(LeaderboardRankingTest, ASecondSlideStartsWhereTheBarIs) {
    ScoreBarInfo& bar = *bars[0];
    bar.UpdatePosition(*board->Slots[3]);
    platform::testing::StepSeconds(engine, 0.15);
    const float halfway = y(0);
    ASSERT_LT(halfway, -10);
    ASSERT_GT(halfway, -170);

    bar.UpdatePosition(*board->Slots[1]);
    // One frame is enough to reveal a restart from a slot. If the bar was near -90, a jump to 0 or
    // -180 would miss by 90, while a single frame of normal sliding stays inside the tolerance of
    // 15.
    platform::testing::Step(engine, 1);
    EXPECT_NEAR(y(0), halfway, 15);  // no jump to either end
    platform::testing::StepSeconds(engine, 0.31);
    EXPECT_FLOAT_EQ(y(0), -60);
}

// --- the counter that only logs ----------------------------------------------------------------

TEST(LevelTimeMapperTest, CountsDownOneSecondAtATimeIntoTheLog) {
    platform::Engine engine;
    platform::log::Capture log;
    auto* mapper = engine.CreateObject("LevelTime").AddComponent<levelTimeMapper>();
    // Both fields are set before the first step, so the count is in place by the time the
    // component first runs.
    mapper->_time = 3;
    mapper->autoStart = true;
    // The first frame must log nothing. One second later the value has already dropped to 2 when
    // it is logged, so the starting 3 does not appear in the log.
    platform::testing::Step(engine, 1);
    EXPECT_TRUE(log.lines().empty());
    platform::testing::StepSeconds(engine, 1.0);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(mapper->_time, 2);
    platform::testing::StepSeconds(engine, 3.0);
    const std::vector<std::string> expected{"Level Time remaining  2", "Level Time remaining  1",
                                            "Level Time remaining  0", ".......Level Time Over........  0"};
    // The whole captured log is compared, so an extra line, such as one below zero or a second end
    // message, would fail the test as well.
    EXPECT_EQ(log.lines(), expected);
    EXPECT_EQ(mapper->_time, 0);
}

// --- in the shipped play scene -----------------------------------------------------------------

using Mode = GameMode::PlayingModes;

// Shared steps for tests in the real play scene. StartRound brings the round to its running state,
// the accessors look objects up afresh on each call, and OpenHalftimeOffer continues from a
// started round to the offer. Looking up afresh matters because several tests load the scene more
// than once.
class ArenaHudTest : public testing::GameFixture {
protected:
    // This dereferences the current player, so it can be used only while the player's slime
    // exists. The test that destroys the slime checks slimeCharacter::Player itself afterwards.
    slimeCharacter& player() { return *slimeCharacter::Player; }

    // Classical loads the play scene directly. Another mode has to be picked in the home scene
    // first, through GameMode::i, before the play scene loads. The function returns void because
    // the ASSERT macros leave it with a plain return.
    void StartRound(Mode mode = Mode::Classical, bool sendBotsAway = true) {
        if (mode != Mode::Classical) {
            Load(kHomeScene);
            StepFrames(1);
            GameMode::i->SelectMode(mode);
        }
        Load(kPlaySceneSmall);
        StepFrames(1);
        StepUntil([&] { return player().IsGameStarted; });
        ASSERT_TRUE(player().IsGameStarted);
        if (sendBotsAway) player().EnemyParent->SetActive(false);  // nobody eats the player meanwhile
    }
    // Builds a new list of pointers, skipping empty references and the player. A caller can
    // therefore loop over it and call Death without iterating over the game's own list while that
    // changes.
    std::vector<slimeCharacter*> bots() {
        std::vector<slimeCharacter*> out;
        for (const auto& ref : player().slimeCharacters)
            if (ref && ref->isEnemy) out.push_back(ref.get());
        return out;
    }
    platform::AdvertService& ads() { return *engine().services().Get<platform::AdvertService>(); }
    // Counts the recorded activities of one kind whose key holds the given value; a missing key
    // reads as an empty string. The record can span several rounds of one test, so a caller that
    // wants a single round subtracts an earlier count.
    int ActivityCount(const std::string& kind, const std::string& key, const std::string& value) {
        int n = 0;
        for (const auto& e : engine().activity().OfKind(kind))
            if (e.value(key, "") == value) ++n;
        return n;
    }
    // Big frames up to the moment the condition holds.
    void FastForwardUntil(const std::function<bool()>& condition, double limit) {
        // The limit is in engine seconds, so 100 allows about a thousand steps of 0.1 at normal
        // speed. The condition is tested before the first step, and running out of time returns
        // without an error, so callers check the result themselves.
        const double start = engine().time().time;
        while (!condition() && engine().time().time - start < limit) game().Step(1, 0.1f);
    }
    platform::Text& timer() { return *player().TimerText; }
    // Despite its name, the player's halftimePanel field holds the object with the five-second
    // HalftimeTimer. The offer that follows it is a different object, found by path in
    // halftimePanel() below.
    SceneObject& halftimeTimer() { return *player().halftimePanel; }
    HalftimeTimer& halftimeBehaviour() { return *halftimeTimer().GetComponent<HalftimeTimer>(); }
    SceneObject& halftimePanel() { return *engine().FindByPath("HalftimeCanvas/halftimePanel"); }
    HalftimeController& halftime() { return *halftimePanel().GetComponent<HalftimeController>(); }
    // The text is reached by position, as the first child of the panel's fifth child, so
    // reordering the children in the scene breaks this lookup.
    std::string halftimeCount() { return halftimePanel().child(4)->child(0)->GetComponent<platform::Text>()->text; }

    // Runs the round to the frozen halftime offer.
    void OpenHalftimeOffer() {
        // Big steps are fine up to here, because steps of 0.1 cannot jump over a clock label that
        // stays up for a whole second. The countdown itself then runs through StepUntil, where 6
        // seconds leave a margin over its five.
        FastForwardUntil([&] { return timer().text == "00:46"; }, 100);
        StepUntil([&] { return halftimePanel().activeSelf(); }, 6);
        ASSERT_TRUE(halftimePanel().activeSelf());
        // The panel needs one frame after opening before its count and the frozen time scale can
        // be relied on.
        StepFrames(1);
    }
};

TEST_F(ArenaHudTest, KillsLeftBarCountsRivalsAndSnapsARunningFill) {
    StartRound(Mode::VS);
    StepFrames(1);  // the bar has shown up and made its own count
    // Eight slimes: the player and seven rivals.
    while (player().slimeCharacters.size() > 8) player().slimeCharacters.pop_back();
    auto& bar = *engine().FindByPath("HUD/KillSlider");
    auto* left = bar.GetComponent<LeftToKill>();
    ASSERT_NE(left, nullptr);
    // The bar already counted the full scene, so it must be set up again after the list is
    // trimmed. Eight slimes minus the player give 7 for both the label and the slider's maximum.
    left->setUpLeftToKillSlider();
    auto& label = *bar.child(2)->GetComponent<platform::Text>();
    auto& slider = *bar.child(1)->GetComponent<platform::Slider>();
    EXPECT_EQ(label.text, "7 Payers Left");
    EXPECT_FLOAT_EQ(slider.maxValue(), 7);
    EXPECT_FLOAT_EQ(slider.value(), 0);

    auto& list = player().slimeCharacters;
    // Five slimes remain, so 4 rivals are left and the fill heads for 7 - 4 = 3. The label changes
    // at once while the fill moves over time, which is why 0.2 seconds later it lies strictly
    // between 0 and 3.
    list.erase(list.end() - 3, list.end());  // three rivals gone
    left->UpdateKillSlider2();
    EXPECT_EQ(label.text, "4 Payers Left");
    StepSeconds(0.2);
    EXPECT_GT(slider.value(), 0);
    EXPECT_LT(slider.value(), 3);

    list.pop_back();
    // This call arrives while the fill is still running. It must first put the slider at exactly 3
    // and only then start the next fill towards 7 - 3 = 4, so quick kills cannot leave the bar
    // behind.
    left->UpdateKillSlider2();  // the fill towards 3 completes first
    EXPECT_FLOAT_EQ(slider.value(), 3);
    EXPECT_EQ(label.text, "3 Payers Left");
    StepSeconds(0.5);
    EXPECT_FLOAT_EQ(slider.value(), 4);

    // Counting deaths one by one stops at the number of rivals.
    for (int n = 0; n < 5; ++n) left->UpdateKillSlider();
    EXPECT_EQ(label.text, "0 Payers Left");
}

TEST_F(ArenaHudTest, VersusDeathMovesTheBarAndTheRoundsEndHidesIt) {
    StartRound(Mode::VS);
    StepFrames(1);
    auto& bar = *engine().FindByPath("HUD/KillSlider");
    ASSERT_TRUE(bar.activeInHierarchy());
    // Counted before the first death, so that both labels are compared with the starting number.
    const int rivals = static_cast<int>(bots().size());
    auto& label = *bar.child(2)->GetComponent<platform::Text>();
    EXPECT_EQ(label.text, std::to_string(rivals) + " Payers Left");
    bots().front()->Death();
    EXPECT_EQ(label.text, std::to_string(rivals - 1) + " Payers Left");
    // A fresh list is taken after the first death. Once the last rival dies the player has won, so
    // the round must end and the bar must switch itself off.
    for (auto* bot : bots()) bot->Death();
    EXPECT_TRUE(player().IsGameOver);
    EXPECT_FALSE(bar.activeSelf());
}

TEST_F(ArenaHudTest, FirstKillShowsTheFirstCommentAndLaterKillsNeverDo) {
    StartRound();
    auto& spot = *engine().FindByPath("HUD/KillComments");
    auto& comments = *spot.GetComponent<KillComments>();
    ASSERT_GE(comments.Coments.size(), 3u);
    // Reads the last child, which is the newest comment. No frames run between the kills below, so
    // older copies are still present beside it.
    auto shown = [&] { return spot.children().back()->GetComponent<platform::Text>()->text; };

    player().KilledOtherEnemy();
    ASSERT_EQ(spot.children().size(), 1u);
    EXPECT_EQ(shown(), comments.Coments[0]);
    EXPECT_FLOAT_EQ(spot.children().back()->transform().localPosition().y, 0);

    std::set<std::string> later;
    // The many draws make it very unlikely that a comment is missed: with ten candidates drawn
    // evenly, one given comment stays out with a chance of 0.9 to the power of 200, below one in a
    // billion. The set also relies on the comment texts being different from each other.
    for (int n = 0; n < 200; ++n) {
        player().KilledOtherEnemy();
        later.insert(shown());
    }
    EXPECT_EQ(later.count(comments.Coments[0]), 0u);
    // Every other comment comes up, the last one included.
    EXPECT_EQ(later.size(), comments.Coments.size() - 1);
    // One first kill plus the 200 in the loop.
    EXPECT_EQ(comments.shownCount(), 201);

    // Each copy goes when its animation ends.
    StepSeconds(comments.showSeconds + 0.1);
    EXPECT_TRUE(spot.children().empty());

    spot.SetActive(false);  // switched off, it no longer listens
    player().KilledOtherEnemy();
    EXPECT_EQ(comments.shownCount(), 201);
}

TEST_F(ArenaHudTest, ArrowsShowOnlyForRivalsOffScreenInFront) {
    StartRound(Mode::Classical, /*sendBotsAway=*/false);
    auto& camera = *platform::Camera::main(engine());
    slimeCharacter& bot = *bots().front();
    auto* arrow = bot.object().GetComponent<FaceArrowScript>();
    ASSERT_NE(arrow, nullptr);
    const float depth = 20.f;
    struct Case {
        const char* what;
        Vec3 viewport;
        bool shown;
        float angle;        // the arrow's z rotation
        platform::Vec2 at;  // where it sits, as a fraction of the canvas
    };
    // Viewport coordinates run from 0 to 1 across the screen, with z as the distance in front of
    // the camera. Exactly 1 still counts as on screen. The unturned arrow points up, so -90 means
    // right and 180 means down.
    const Case cases[] = {
        {"on screen", {0.3f, 0.6f, depth}, false, 0, {}},
        {"on the right border", {1.f, 0.5f, depth}, false, 0, {}},
        {"behind the camera", {1.8f, 0.5f, -depth}, false, 0, {}},
        {"straight to the right", {1.8f, 0.5f, depth}, true, -90, {1, 0.5f}},
        {"straight below", {0.5f, -0.8f, depth}, true, 180, {0.5f, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec3 at = camera.ViewportToWorldPoint(c.viewport);
        if (c.viewport.z < 0) {
            // Mirror a point in front through the camera to put it behind.
            const Vec3 front = camera.ViewportToWorldPoint({c.viewport.x, c.viewport.y, -c.viewport.z});
            // Reflecting through the camera's position flips all three axes: with the camera at
            // the origin, a point at (3, 0, 20) lands at (-3, 0, -20), behind it.
            at = 2.f * camera.transform().position() - front;
        }
        bot.transform().setPosition(at);
        // Called directly with no frame in between, so neither the bot nor the camera can move
        // away from the position just set.
        arrow->PositionArrow();
        auto& image = *arrow->rendere;
        EXPECT_EQ(image.enabled(), c.shown);
        ASSERT_NE(arrow->NameTextObj.get(), nullptr);
        EXPECT_EQ(arrow->NameTextObj->activeSelf(), c.shown);
        if (!c.shown) continue;
        // Engine angles may come back as 270 instead of -90. Taking the remainder by 360 folds
        // such equal angles together: 270 - (-90) = 360, which becomes 0.
        const float turned = std::remainder(image.transform().localEulerAngles().z - c.angle, 360.f);
        EXPECT_NEAR(turned, 0, 0.5);
        auto* rect = image.object().GetComponent<platform::UiRect>();
        const auto canvas = rect->canvas()->size();
        // At the edge it points to, pulled in far enough that the whole arrow shows.
        const platform::UiBox bounds = rect->canvasBounds();
        EXPECT_GE(bounds.min.x, arrow->edgeMargin - 0.5f);
        EXPECT_GE(bounds.min.y, arrow->edgeMargin - 0.5f);
        EXPECT_LE(bounds.max.x, canvas.x - arrow->edgeMargin + 0.5f);
        EXPECT_LE(bounds.max.y, canvas.y - arrow->edgeMargin + 0.5f);
        const platform::Vec2 edgePoint = canvas * c.at;
        // The arrow's centre cannot lie on the edge itself, because the whole arrow has to show.
        // It may sit inward by up to three quarters of its width plus the margin, with one unit
        // for rounding.
        EXPECT_LT(glm::distance(rect->canvasPosition(), edgePoint), rect->size().x * 0.75f + arrow->edgeMargin + 1);

        // The name reads level whichever way the arrow points, and stays on the screen.
        auto& name = *arrow->NameTextObj;
        // This is the world angle, not the local one, so a turn inherited from a parent would be
        // noticed here.
        EXPECT_NEAR(std::remainder(name.transform().eulerAngles().z, 360.f), 0, 0.5);
        const auto box = name.GetComponent<platform::UiRect>()->canvasBounds();
        EXPECT_GE(box.min.x, -1);
        EXPECT_GE(box.min.y, -1);
        EXPECT_LE(box.max.x, canvas.x + 1);
        EXPECT_LE(box.max.y, canvas.y + 1);
    }
}

TEST_F(ArenaHudTest, ArrowsHideOnceThePlayersSlimeIsGone) {
    StartRound(Mode::Classical, /*sendBotsAway=*/false);
    auto& camera = *platform::Camera::main(engine());
    slimeCharacter& bot = *bots().front();
    auto* arrow = bot.object().GetComponent<FaceArrowScript>();
    ASSERT_NE(arrow, nullptr);
    const Vec3 right = camera.ViewportToWorldPoint({1.8f, 0.5f, 20});
    bot.transform().setPosition(right);
    arrow->PositionArrow();
    // The arrow has to be visible first; otherwise the hidden state checked at the end would prove
    // nothing.
    ASSERT_TRUE(arrow->rendere->enabled());
    // Eaten: the slime is destroyed with the result screen on its way.
    engine().Destroy(&player().object());
    // The destruction takes effect with the frame, after which the static reference to the player
    // reads as null.
    StepFrames(1);
    ASSERT_EQ(slimeCharacter::Player.get(), nullptr);
    // The frame may have moved the bot, so it goes back off screen. The missing player is then the
    // only reason left for hiding the arrow.
    bot.transform().setPosition(camera.ViewportToWorldPoint({1.8f, 0.5f, 20}));
    arrow->PositionArrow();
    EXPECT_FALSE(arrow->rendere->enabled());
    EXPECT_FALSE(arrow->NameTextObj->activeSelf());
}

TEST_F(ArenaHudTest, ArrowsAndNamesStayOffTheHudPanels) {
    StartRound(Mode::Classical, /*sendBotsAway=*/false);
    auto& camera = *platform::Camera::main(engine());
    slimeCharacter& bot = *bots().front();
    auto* arrow = bot.object().GetComponent<FaceArrowScript>();
    ASSERT_NE(arrow, nullptr);
    const char* panels[] = {"HUD/TimerPanel", "HUD/KillsPanel", "HUD/Leaderboard", "HUD/BestScoreText"};
    // The comparisons are strict, so two boxes that merely share an edge, one ending at 100 where
    // the other begins, do not overlap.
    auto overlap = [](const platform::UiBox& a, const platform::UiBox& b) {
        return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
    };
    // Straight ahead the arrow would sit on the timer, up and to the side on the board or the
    // score, and high on the left beside the board.
    const Vec3 directions[] = {{0.5f, 1.8f, 20}, {0.1f, 1.8f, 20}, {0.9f, 1.8f, 20}, {-0.8f, 0.85f, 20}};
    for (const Vec3& viewport : directions) {
        SCOPED_TRACE(::testing::Message() << "towards " << viewport.x << ", " << viewport.y);
        bot.transform().setPosition(camera.ViewportToWorldPoint(viewport));
        StepFrames(1);
        // The frame lets the bot and the camera move, so the point is worked out again from the
        // camera's present position. Here the arrow is placed by the game's own frame instead of a
        // direct call.
        bot.transform().setPosition(camera.ViewportToWorldPoint(viewport));
        StepFrames(1);
        auto& image = *arrow->rendere;
        ASSERT_TRUE(image.enabled());
        const auto arrowBox = image.object().GetComponent<platform::UiRect>()->canvasBounds();
        const auto nameBox = arrow->NameTextObj->GetComponent<platform::UiRect>()->canvasBounds();
        for (const char* path : panels) {
            SCOPED_TRACE(path);
            auto* panel = engine().FindByPath(path);
            ASSERT_NE(panel, nullptr);
            const auto box = panel->GetComponent<platform::UiRect>()->canvasBounds();
            EXPECT_FALSE(overlap(arrowBox, box));
            EXPECT_FALSE(overlap(nameBox, box));
        }
    }
}

// Every slime wears a star rating over its name tag: the player's own stars in its medal colour,
// a random rating from 1 to 3 over each rival, shown half a second after the start.
TEST_F(ArenaHudTest, EverySlimeWearsAStarRatingOverItsNameTag) {
    const auto& colours = game().content().economy.starColors;
    const platform::Color bronze = ToColor(colours.Bronze), silver = ToColor(colours.Silver),
                          gold = ToColor(colours.Gold);
    // The preferences must be written before the scene loads, as the player's rating comes from
    // them. These values should give two stars in silver.
    prefs().SetInt("StarCount", 2);
    prefs().SetInt("FullStars", 2);
    Load(kPlaySceneSmall);
    StepFrames(1);
    std::vector<slimeCharacter*> everyone = bots();
    everyone.insert(everyone.begin(), &player());
    ASSERT_GT(everyone.size(), 1u);
    // The search includes inactive objects, because the rating may still be hidden when it is
    // looked up.
    auto ratingOf = [](slimeCharacter& s) {
        return s.object().GetComponentInChildren<stars>(/*includeInactive=*/true);
    };
    auto shownGroups = [](stars& r) {
        std::vector<int> shown;
        for (int k = 1; k <= 3; ++k)
            if ((k == 1 ? r.Star1 : k == 2 ? r.Star2 : r.Star3)->activeSelf()) shown.push_back(k);
        return shown;
    };
    for (auto* s : everyone) {
        stars* r = ratingOf(*s);
        ASSERT_NE(r, nullptr) << s->object().name();
        EXPECT_TRUE(shownGroups(*r).empty()) << s->object().name();  // not before half a second
    }
    StepSeconds(0.6);
    auto* camera = platform::Camera::main(engine());
    ASSERT_NE(camera, nullptr);
    for (auto* s : everyone) {
        SCOPED_TRACE(s->object().name());
        stars& r = *ratingOf(*s);
        if (s->isEnemy) {
            EXPECT_GE(r.rating(), 1);
            EXPECT_LE(r.rating(), 3);
            EXPECT_TRUE(r.colour() == bronze || r.colour() == silver || r.colour() == gold);
        } else {
            EXPECT_EQ(r.rating(), 2);
            EXPECT_EQ(r.colour(), silver);
        }
        // Exactly one group may be on, and its number equals its count of stars: a rating of 2
        // shows Star2 alone, with two sprites in it.
        ASSERT_EQ(shownGroups(r), std::vector<int>{r.rating()});
        SceneObject& group = *(r.rating() == 1 ? r.Star1 : r.rating() == 2 ? r.Star2 : r.Star3);
        ASSERT_EQ(group.children().size(), static_cast<std::size_t>(r.rating()));
        for (const auto& sprite : group.children())
            EXPECT_EQ(sprite->GetComponent<platform::Image>()->color, r.colour());
        // Over the name tag as the camera sees it, while the tag is in front of the camera.
        auto* tag = s->object().GetComponentInChildren<FaceToCam>();
        ASSERT_NE(tag, nullptr);
        auto* rect = r.object().GetComponent<platform::UiRect>();
        const Vec3 v = camera->WorldToViewportPoint(tag->transform().position());
        // A point behind the near plane has no usable screen position, so the placement check is
        // skipped for that slime.
        if (v.z <= camera->nearClipPlane) continue;
        // Turns the viewport fraction into canvas units: 0.5 on a canvas 1000 wide is 500. The
        // stars must share this x and sit between 20 and 120 units higher.
        const platform::Vec2 under = platform::Vec2(v.x, v.y) * rect->canvas()->size();
        EXPECT_NEAR(rect->canvasPosition().x, under.x, 1.f);
        EXPECT_GT(rect->canvasPosition().y, under.y + 20);
        EXPECT_LT(rect->canvasPosition().y, under.y + 120);
    }

    // No medal stars yet: the player's rating shows nothing.
    prefs().SetInt("StarCount", 0);
    Load(kPlaySceneSmall);
    StepSeconds(1);
    stars& none = *ratingOf(player());
    EXPECT_EQ(none.rating(), 0);
    EXPECT_TRUE(shownGroups(none).empty());
}

TEST_F(ArenaHudTest, HalftimeCountsFiveOnScreenThenFreezesTheRoundOnTheOffer) {
    StartRound();
    FastForwardUntil([&] { return timer().text == "00:46"; }, 100);
    ASSERT_TRUE(halftimeTimer().activeSelf());
    StepFrames(1);
    auto& count = *halftimeBehaviour().timerTxt;
    EXPECT_EQ(count.text, "5");
    const double shown = engine().time().time;
    StepUntil([&] { return halftimePanel().activeSelf(); }, 6);
    EXPECT_NEAR(engine().time().time - shown, 5.0, 2 * kFrame);
    EXPECT_EQ(count.text, "0");
    EXPECT_FALSE(halftimeTimer().activeSelf());

    StepFrames(1);
    EXPECT_FLOAT_EQ(engine().time().timeScale, HalftimeController::kFrozenTimeScale);
    EXPECT_EQ(halftimeCount(), "6");
    // The clock text is kept to show that the round's own time stands still as well, not just the
    // count on the offer.
    const std::string clock = timer().text;
    StepFrames(600);  // ten seconds later the offer still waits for the player
    EXPECT_EQ(halftimeCount(), "6");
    EXPECT_TRUE(halftimePanel().activeSelf());
    EXPECT_EQ(timer().text, clock);
}

TEST_F(ArenaHudTest, DecliningTheHalftimeOfferResumesTheRound) {
    struct Case {
        bool s;
        int interstitials;
    };
    // The flag passed to NoThanks decides whether declining shows an interstitial. Both passes
    // share one activity record, so the count from before the call is subtracted. The ad is made
    // ready both times, so a missing one in the second pass is due to the flag.
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.s);
        StartRound();
        ads().ForceReady(OrvaneSDK::Monetization::InterstitialAdUnit.get(), true);
        OpenHalftimeOffer();
        const int before = ActivityCount("interstitial.show", "placement", "GetBiggerPanel");
        halftime().NoThanks(c.s);
        EXPECT_FLOAT_EQ(engine().time().timeScale, 1.f);
        EXPECT_FALSE(halftimePanel().activeSelf());
        EXPECT_EQ(ActivityCount("interstitial.show", "placement", "GetBiggerPanel") - before, c.interstitials);
    }
}

TEST_F(ArenaHudTest, TheHalftimeVideoGrowsThePlayerASecondLater) {
    struct Case {
        bool videoReady;
        float grows;
        int points;
    };
    // Without a ready video the button still closes the offer and restarts time, but it must give
    // no growth, no points and no purchase event.
    for (const Case c : {Case{true, HalftimeController::kGrowBy, 50}, Case{false, 0, 0}}) {
        SCOPED_TRACE(c.videoReady);
        StartRound();
        ads().ForceReady(AdUnitIDManager::Instance->GetBiggerRV, c.videoReady);
        OpenHalftimeOffer();
        const Vec3 before = player().transform().localScale();
        const int points = player().TotalPoints;
        const int granted = EventCount("GetBigger_RV_Purchased");
        ASSERT_TRUE(halftimePanel().child(2)->GetComponent<platform::Button>()->Click());
        EXPECT_FLOAT_EQ(engine().time().timeScale, 1.f);
        EXPECT_FALSE(halftimePanel().activeSelf());
        EXPECT_EQ(player().transform().localScale(), before);  // not yet
        // The reward comes after a delay, and this second covers it. Time must already run at
        // normal speed, which is checked right after the click.
        StepSeconds(1.0);
        const Vec3 after = player().transform().localScale();
        EXPECT_NEAR(after.x - before.x, c.grows, 1e-3);
        EXPECT_NEAR(after.y - before.y, c.grows, 1e-3);
        EXPECT_NEAR(after.z - before.z, c.grows, 1e-3);
        EXPECT_EQ(player().TotalPoints - points, c.points);
        // The points must reach the leaderboard entry too, not just the player's own total.
        EXPECT_EQ(static_cast<ScoreBarInfo*>(player().scoreBar.get())->Score, player().TotalPoints);
        EXPECT_EQ(EventCount("GetBigger_RV_Purchased") - granted, c.videoReady ? 1 : 0);
        EXPECT_EQ(ActivityCount("interstitial.show", "placement", "GetBiggerPanel"), 0);
    }
}

TEST_F(ArenaHudTest, NoHalftimeOfferAfterThePlayerIsEaten) {
    StartRound();
    FastForwardUntil([&] { return timer().text == "00:46"; }, 100);
    ASSERT_TRUE(halftimeTimer().activeSelf());
    // Two seconds into the five-second countdown. The four seconds after the death carry on past
    // the moment the offer would have opened.
    StepSeconds(2);
    player().Death();  // eaten during the countdown
    StepSeconds(4);
    EXPECT_FALSE(halftimePanel().activeSelf());
    EXPECT_FLOAT_EQ(engine().time().timeScale, 1.f);
}

TEST_F(ArenaHudTest, ExtraTimeOfferDeclinesItselfSixSecondsAfterItOpens) {
    StartRound();
    // With this field empty the halftime countdown and its freeze are skipped, so one fast-forward
    // can run through to the end of the round.
    player().halftimePanel = nullptr;  // straight to the end of the round
    ads().ForceReady(AdUnitIDManager::Instance->TimeIncreaseRV, true);
    ads().ForceReady(OrvaneSDK::Monetization::InterstitialAdUnit.get(), true);
    auto& offer = *player().increaseTimePanel;
    FastForwardUntil([&] { return offer.activeSelf(); }, 100);
    ASSERT_TRUE(offer.activeSelf());
    StepFrames(1);
    auto& count = *offer.child(4)->child(0)->GetComponent<platform::Text>();
    EXPECT_EQ(count.text, "6");
    // Measured in unscaled time, because the offer's countdown must take six real seconds whatever
    // the time scale is while it is open.
    const double opened = engine().time().unscaledTime;
    StepUntil([&] { return player().IsGameOver; }, 2);
    EXPECT_NEAR(engine().time().unscaledTime - opened, 6.0, 3 * kFrame);
    EXPECT_EQ(count.text, "0");
    EXPECT_FALSE(player().timeResponse);
    EXPECT_FALSE(offer.activeSelf());
    EXPECT_FLOAT_EQ(engine().time().timeScale, 1.f);
    // Running out of time counts as a refusal: it shows the same interstitial placement once,
    // which is why that ad was made ready above.
    EXPECT_EQ(ActivityCount("interstitial.show", "placement", "NoThanksBtn"), 1);
}

}  // namespace
}  // namespace game
