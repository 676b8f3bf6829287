// Every screen a player can reach, at the window's size and at the phone's reference size:
// nothing drawn over anything else, every caption fits its box, nothing outside the safe area.
#ifdef SLIME_HAS_DESKTOP
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "LayoutAudit.h"
#include "arena/slimeCharacter.h"
#include "platform/SceneObject.h"
#include "platform/ads/AdvertService.h"
#include "scenes/PauseMenu.h"
#include "scenes/SceneKit.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "round/GameMode.h"

namespace game {
namespace {

using Mode = GameMode::PlayingModes;
using platform::Color;

// The name becomes part of the test's name, so it may use only letters, digits and underscores.
// The function brings the game to the state to be audited and reports trouble through fatal
// assertions.
struct Screen {
    const char* name;
    std::function<void(class LayoutTest&)> reach;
};

struct Size {
    int width;
    int height;
};

// GoogleTest finds these overloads by argument type and prints the readable form instead of raw
// bytes when it shows a parameter.
void PrintTo(const Screen& s, std::ostream* os) { *os << s.name; }
void PrintTo(const Size& s, std::ostream* os) { *os << s.width << "x" << s.height; }

// The using lines make the fixture's helpers public, because the lambdas in kScreens are not
// members and could not reach them otherwise. A fatal assertion in a helper returns from that
// helper alone, so callers that go on to use its result have to check HasFatalFailure.
class LayoutTest : public testing::GameFixture, public ::testing::WithParamInterface<std::tuple<Screen, Size>> {
public:
    using GameFixture::engine;
    using GameFixture::Load;
    using GameFixture::prefs;
    using GameFixture::StepFrames;
    using GameFixture::StepSeconds;
    // Valid only once a scene with a player has been loaded, as the pointer is followed unchecked.
    slimeCharacter& player() { return *slimeCharacter::Player; }

    platform::SceneObject* Shown(const char* name) { return engine().Find(name); }
    void Press(const char* name) {
        auto* object = Shown(name);
        ASSERT_TRUE(object) << name << " is not shown";
        auto* button = object->GetComponent<platform::Button>();
        // A button that refuses the click fails the test here, rather than letting the audit pass
        // on the wrong screen.
        ASSERT_TRUE(button && button->Click()) << name << " did not take the press";
        StepFrames(2);
    }
    void AdvertReady(const char* placement, bool ready) {
        engine().services().Get<platform::AdvertService>()->ForceReady(game().content().ads.ForPlacement(placement),
                                                                       ready);
    }
    void AllAdvertsReady() {
        for (const auto& unit : game().content().ads.rewarded)
            engine().services().Get<platform::AdvertService>()->ForceReady(unit, true);
    }
    void Home() {
        Load(kHomeScene);
        StepFrames(2);
    }
    // A round under way in the mode, a few seconds after the countdown, nobody eaten yet.
    void Round(Mode mode, double seconds = 8) {
        Home();
        // The mode is chosen between the two loads, so the round scene starts with it already set.
        GameMode::i->SelectMode(mode);
        Load(kPlaySceneSmall);
        StepUntil([&] { return player().IsGameStarted; });
        // StepUntil can run out without its condition coming true, hence the separate assertion.
        ASSERT_TRUE(player().IsGameStarted);
        // The rivals are switched off while the clock runs, then brought back for the last two
        // frames so that they are part of the audited picture.
        player().EnemyParent->SetActive(false);
        StepSeconds(seconds);
        player().EnemyParent->SetActive(true);
        StepFrames(2);
    }
    // The result panel with the player last of this many slimes (first, when alone): the rank
    // label must hold every rank a scene's slimes can reach.
    void LastOf(int slimes) {
        Home();
        GameMode::i->SelectMode(Mode::Classical);
        // Nine slimes or fewer use the small scene; ten and eleven need the large one.
        Load(slimes > 9 ? kPlaySceneLarge : kPlaySceneSmall);
        StepUntil([&] { return player().IsGameStarted; });
        ASSERT_TRUE(player().IsGameStarted);
        player().EnemyParent->SetActive(false);
        std::vector<slimeCharacter*> rivals;
        for (const auto& ref : player().slimeCharacters)
            if (ref && ref->isEnemy) rivals.push_back(ref.get());
        // The player is one of the slimes, so 9 keeps eight rivals and 1 keeps none. The count
        // must be at least 1, since a negative result would wrap to a huge unsigned value.
        const std::size_t kept = static_cast<std::size_t>(slimes - 1);
        ASSERT_GE(rivals.size(), kept);
        for (std::size_t k = kept; k < rivals.size(); ++k) rivals[k]->Death();
        StepFrames(1);
        // The kept rivals get 10, 11, 12 and so on against the player's 0, with no ties, so the
        // player must come last: for nine slimes, rank 9 behind scores of 10 to 17.
        for (std::size_t k = 0; k < kept; ++k) rivals[k]->TotalPoints = 10 + static_cast<int>(k);
        player().TotalPoints = 0;
        // The rank is brought up to date from the new points before TimerOver ends the round, and
        // is checked first so that a wrong rank is not mistaken for a wrong label.
        player().UpdateRank();
        ASSERT_EQ(player().Rank, slimes);
        player().TimerOver();
        StepSeconds(3);
        ASSERT_EQ(player().RankText->text, "#" + std::to_string(slimes));
    }
    // Every rival off one side of the screen at once, a little apart, as a crowd chasing the
    // player from one side would be: their arrows all want the same stretch of that edge.
    // Just after GO in the city with ten rivals, every arrow live.
    void RoundWithRivals() {
        Home();
        GameMode::i->SelectMode(Mode::Classical);
        Load(kPlaySceneLarge);
        StepUntil([&] { return player().IsGameStarted; });
        ASSERT_TRUE(player().IsGameStarted);
        // The list includes the player, so ten rivals mean eleven entries.
        ASSERT_GE(player().slimeCharacters.size(), 11u) << "ten rivals wanted";
    }
    // Viewport x runs from 0 to 1 across the screen, so 1.6 lies off the right edge and -0.6 off
    // the left. Ten rivals spread from 0.42 to 0.555 in height and from 25 to 34 in depth.
    void RivalsOffOneEdge(float viewportX) {
        auto& camera = *platform::Camera::main(engine());
        // The placing is done twice because a frame passes in between, in which camera and slimes
        // may move; the second round sets them against the newer view.
        for (int frame = 0; frame < 2; ++frame) {
            int k = 0;
            for (const auto& slime : player().slimeCharacters) {
                if (!slime || slime.get() == &player()) continue;
                const float y = 0.42f + 0.015f * static_cast<float>(k);
                slime->transform().setPosition(
                    camera.ViewportToWorldPoint({viewportX, y, 25.f + static_cast<float>(k)}));
                ++k;
            }
            StepFrames(1);
        }
    }
    // A burst of swallows, a few frames apart, each with its floating label.
    void SwallowBurst(int swallows) {
        // The points cycle through 2, 3 and 4. At three frames a swallow, a burst of 12 is over in
        // 36 frames, which keeps the labels close together.
        for (int k = 0; k < swallows; ++k) {
            player().showPoint(2.f + static_cast<float>(k % 3));
            StepFrames(3);
        }
    }
    void WaitFor(const char* name, double limit) {
        StepUntil([&] { return Shown(name) != nullptr; }, limit);
        ASSERT_TRUE(Shown(name)) << name << " never came up";
    }
};

// Preferences and advert states are set before the scene that depends on them is loaded or the
// round begins. Each entry runs in a fresh fixture, so it has to build its whole state itself.
const Screen kScreens[] = {
    {"Home", [](LayoutTest& t) { t.Home(); }},
    {"HomeWithVideoOffers",
     [](LayoutTest& t) {
         t.AllAdvertsReady();
         t.prefs().SetInt("FirstGamePlayed", 1);
         t.prefs().SetString("LastChestOpen", "0");
         t.Home();
         // These preferences also make the daily chest due, and its panel would lie over the home
         // screen that this entry wants audited.
         if (auto* chest = t.Shown("DailyRewardPanel")) chest->SetActive(false);
         t.StepFrames(2);
         // Without this check a missing offer would leave the plain home screen, and the audit
         // would pass without having seen the video buttons.
         ASSERT_TRUE(t.Shown("StartBiggerButton"));
     }},
    {"ModePanel",
     [](LayoutTest& t) {
         t.Home();
         t.Press("ModeButton");
     }},
    {"Shop",
     [](LayoutTest& t) {
         t.Home();
         t.Press("ShopButton");
     }},
    {"DailyChest",
     [](LayoutTest& t) {
         t.prefs().SetInt("FirstGamePlayed", 1);
         t.Home();
         ASSERT_TRUE(t.Shown("DailyRewardPanel"));
     }},
    {"FortuneWheel",
     [](LayoutTest& t) {
         t.prefs().SetInt("CurrentLevel", 2);
         t.Home();
         ASSERT_TRUE(t.Shown("FortuneWheelPanel"));
     }},
    {"FortuneWheelAfterPrize",
     [](LayoutTest& t) {
         // The prize taken, the wheel offers a video spin and a close button side by side.
         t.prefs().SetInt("CurrentLevel", 2);
         t.Home();
         t.Press("SpinButton");
         t.WaitFor("PrizePanel", 30);
         // Which prize comes up is not fixed, so each of the three decline buttons is tried and
         // only one that is shown gets pressed.
         for (const char* decline : {"NoThanksCashButton", "NoThanksPointsButton", "NoThanksSkinButton"})
             if (t.Shown(decline)) t.Press(decline);
         t.WaitFor("SpinRVButton", 2);
     }},
    {"Countdown",
     [](LayoutTest& t) {
         // Half a second after loading, the round has not started yet, so the countdown is what
         // gets audited.
         t.Load(kPlaySceneSmall);
         t.StepSeconds(0.5);
     }},
    {"RoundClassical", [](LayoutTest& t) { t.Round(Mode::Classical); }},
    {"RoundTime", [](LayoutTest& t) { t.Round(Mode::Time); }},
    {"RivalsOffTheRightEdge",
     [](LayoutTest& t) {
         t.RoundWithRivals();
         // If the round did not start or rivals are missing, the failed assertion only left
         // RoundWithRivals; going on would place slimes in a scene that is not ready.
         if (t.HasFatalFailure()) return;
         t.RivalsOffOneEdge(1.6f);
     }},
    {"RivalsOffTheLeftEdge",
     [](LayoutTest& t) {
         t.RoundWithRivals();
         if (t.HasFatalFailure()) return;
         t.RivalsOffOneEdge(-0.6f);
     }},
    {"RivalsAhead",
     [](LayoutTest& t) {
         t.RoundWithRivals();
         if (t.HasFatalFailure()) return;
         auto& camera = *platform::Camera::main(t.engine());
         for (int frame = 0; frame < 2; ++frame) {
             int k = 0;
             // The counter moves on only for real rivals, so ten of them stand evenly from 0.2 to
             // 0.74 across the view. A height of 1.5 puts them beyond the top edge.
             for (const auto& slime : t.player().slimeCharacters)
                 if (slime && slime.get() != &t.player())
                     slime->transform().setPosition(
                         camera.ViewportToWorldPoint({0.2f + 0.06f * static_cast<float>(k++), 1.5f, 30.f}));
             t.StepFrames(1);
         }
     }},
    {"SwallowLabelsClassical",
     [](LayoutTest& t) {
         t.Round(Mode::Classical);
         t.SwallowBurst(12);
     }},
    {"SwallowLabelsTime",
     [](LayoutTest& t) {
         t.Round(Mode::Time);
         t.SwallowBurst(16);
     }},
    {"RoundVersus", [](LayoutTest& t) { t.Round(Mode::VS); }},
    {"HalftimeOffer",
     [](LayoutTest& t) {
         t.AdvertReady("GetBiggerRV", true);
         // One second of play is enough here, as WaitFor then steps the round on until the panel
         // appears.
         t.Round(Mode::Classical, 1);
         t.WaitFor("halftimePanel", 60);
         t.StepFrames(30);
     }},
    {"ExtraTimeOffer",
     [](LayoutTest& t) {
         // GetBiggerRV is the placement HalftimeOffer makes ready for its panel. Here it is held
         // back and only TimeIncreaseRV is ready, so the extra time offer is the one under test.
         t.AdvertReady("GetBiggerRV", false);
         t.AdvertReady("TimeIncreaseRV", true);
         t.Round(Mode::Classical, 1);
         // The offer as the round's end opens it, without playing the whole round first.
         t.player().AskForTime();
         t.WaitFor("increaseTimePanel", 5);
         t.StepFrames(30);
     }},
    {"Win",
     [](LayoutTest& t) {
         t.Round(Mode::Classical, 2);
         // The rivals are put away before the rank is worked out and the round ended; the three
         // seconds after that give the result panel time to come up.
         t.player().EnemyParent->SetActive(false);
         t.player().UpdateRank();
         t.player().TimerOver();
         t.StepSeconds(3);
     }},
    {"WinAlone", [](LayoutTest& t) { t.LastOf(1); }},
    {"WinNinthOfNine", [](LayoutTest& t) { t.LastOf(9); }},
    {"WinTenthOfTen", [](LayoutTest& t) { t.LastOf(10); }},
    {"WinEleventhOfEleven", [](LayoutTest& t) { t.LastOf(11); }},
    {"WinReadyToGoOn",
     [](LayoutTest& t) {
         // Claimed, the unlock bar filled: Next, its unlock-now variant and "Watch replay" are up.
         t.AllAdvertsReady();
         t.Round(Mode::Classical, 2);
         t.player().EnemyParent->SetActive(false);
         t.player().UpdateRank();
         t.player().TimerOver();
         t.StepSeconds(3);
         t.Press("ClaimButton");
         t.StepSeconds(6);
         // The replay button marks the end of the claim sequence, so its arrival shows that the
         // audited panel is the finished one.
         t.WaitFor("WatchReplayButton", 5);
     }},
    {"Fail",
     [](LayoutTest& t) {
         t.Round(Mode::Classical, 2);
         t.player().EnemyParent->SetActive(false);
         t.player().PlayerDied();
         t.StepSeconds(3);
     }},
    {"PauseMenu",
     [](LayoutTest& t) {
         t.Round(Mode::Classical, 1);
         // Pause is called directly, not through a key, since only the look of the panel matters
         // here.
         t.engine().FindObjectOfType<PauseMenu>()->Pause();
         t.StepFrames(1);
     }},
    {"HomePauseMenu",
     [](LayoutTest& t) {
         t.Home();
         t.engine().FindObjectOfType<PauseMenu>()->Pause();
         t.StepFrames(1);
     }},
    {"Brawler",
     [](LayoutTest& t) {
         t.Load(kBrawlerScene);
         t.StepSeconds(2);
     }},
};

// The audit itself, on a fixture screen with one of each fault and the cases that are fine.
class LayoutAudit : public testing::GameFixture {};

TEST_F(LayoutAudit, FindsOverlapsSplitWordsAndElementsOffTheSafeArea) {
    platform::desktop::TextMeasure measure;
    ASSERT_TRUE(measure.ready()) << measure.error();
    platform::Engine& engine = this->engine();
    auto& canvas = MakeCanvas(engine, "Canvas");
    const platform::Vec2 mid{0.5f, 0.5f};
    MakeLabel(engine, canvas, "Title", mid, {0, 400}, {600, 100}, "Hello", 60);
    // Twenty units below the title, so two lines of size 60 text overlap by far more than the
    // tolerance of 4. The pair gives one finding that names both.
    MakeLabel(engine, canvas, "Subtitle", mid, {0, 380}, {600, 100}, "World", 60);                    // on the title
    MakeLabel(engine, canvas, "Narrow", mid, {0, 0}, {120, 80}, "BIGGER", 50);                        // splits a word
    // Anchored to the right edge and moved 60 further right, so part of it lies off the canvas.
    MakeButton(engine, canvas, "Edge", {1, 0.5f}, {60, -400}, {200, 100}, "", Color::Hex(0x3fbf5f));  // off the side
    MakeButton(engine, canvas, "Play", mid, {0, -300}, {400, 120}, "Play",
               Color::Hex(0x3fbf5f));  // its own caption is fine
    // An alpha of 0.6 is above the 0.5 the audit asks of a solid image. It starts inactive so that
    // the first audit sees the bare screen.
    auto& dim = MakeImage(engine, canvas, "Dim", mid, {0, 0}, {1080, 1920}, "rect", platform::Color(0, 0, 0, 0.6f));
    dim.object().SetActive(false);
    // The audit reads what has been laid out, so a frame has to run after the scene is built or
    // changed.
    engine.Frame(1.f / 60);

    auto findings = testing::AuditLayout(engine, measure);
    std::string all;
    for (const auto& f : findings) all += "\n  " + f;
    // Three findings: the two titles, the split word and the button off the edge. A fourth would
    // mean that something harmless, such as the caption on Play, was reported.
    ASSERT_EQ(findings.size(), 3u) << all;
    EXPECT_NE(all.find("Subtitle"), std::string::npos) << all;
    EXPECT_NE(all.find("splits a word"), std::string::npos) << all;
    EXPECT_NE(all.find("Edge"), std::string::npos) << all;

    // Behind a popup's dim layer the screen is background and cannot clash with the popup;
    // a caption that does not fit, and a button hanging off the screen past the dim, still count.
    dim.object().SetActive(true);
    // It sits exactly where Title does. Title is now covered by the dim layer and drops out, so
    // the popup's label clashes with nothing.
    MakeLabel(engine, dim.object(), "PopupTitle", mid, {0, 400}, {600, 100}, "Popup", 60);
    engine.Frame(1.f / 60);
    findings = testing::AuditLayout(engine, measure);
    all.clear();
    for (const auto& f : findings) all += "\n  " + f;
    // The title overlap is gone. The split word stays because text fit is judged before hidden
    // elements are dropped, and Edge stays because the dim layer does not cover all of it.
    EXPECT_EQ(findings.size(), 2u) << all;
    EXPECT_NE(all.find("splits a word"), std::string::npos) << all;
    EXPECT_NE(all.find("Edge"), std::string::npos) << all;
}

// The pop-ups that open by themselves on one home visit show one at a time, in turn.
class HomePopupsTest : public testing::GameFixture {
protected:
    // Lists the open pop-ups in the fixed order of the array, so comparing with a one-name list
    // also fails when two are open together.
    std::vector<std::string> Open() {
        std::vector<std::string> open;
        for (const char* name : {"DailyRewardPanel", "FortuneWheelPanel", "ModePopup"})
            if (engine().Find(name)) open.push_back(name);
        return open;
    }
    void Close(const char* popup) {
        // The lookup by path can return a button that is inactive, so finding it does not mean it
        // can be clicked; that is checked below.
        auto* close = engine().FindByPath(std::string("HomeCanvas/") + popup + "/Card/CloseButton");
        if (!close) close = engine().FindByPath(std::string("HomeCanvas/") + popup + "/Card/NoThanksButton");
        ASSERT_TRUE(close) << popup << " has no way to close";
        if (!close->activeInHierarchy()) {
            // The wheel offers its close button only after a spin; its own way out is the same.
            engine().Find(popup)->SetActive(false);
        } else {
            ASSERT_TRUE(close->GetComponent<platform::Button>()->Click());
        }
        // Two frames let the closing take effect and the next pop-up in turn open.
        StepFrames(2);
    }
};

TEST_F(HomePopupsTest, OpenOneAtATimeEachWhenTheOneBeforeCloses) {
    struct Case {
        const char* what;
        int level;  // index
        bool chestDue;
        // The pop-ups expected one after another, in this order; empty when none should open.
        std::vector<std::string> turns;
    };
    const Case cases[] = {
        {"chest and wheel", 2, true, {"DailyRewardPanel", "FortuneWheelPanel"}},
        {"chest and the new mode", 3, true, {"DailyRewardPanel", "ModePopup"}},
        {"the wheel alone", 2, false, {"FortuneWheelPanel"}},
        {"nothing due", 1, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one fixture, so marks left by the previous case are wiped, or a pop-up
        // already shown might not come up again.
        for (const char* key : {"ShownTimePopup", "ShownVsPopup", "LatestDailyUnlock"}) prefs().DeleteKey(key);
        prefs().SetInt("CurrentLevel", c.level);
        // Whether the chest is due is steered by FirstGamePlayed alone, as LastChestOpen gets the
        // same value in every case.
        prefs().SetInt("FirstGamePlayed", c.chestDue ? 1 : 0);
        prefs().SetString("LastChestOpen", "0");
        Load(kHomeScene);
        StepFrames(2);
        for (const std::string& turn : c.turns) {
            EXPECT_EQ(Open(), std::vector<std::string>{turn});
            Close(turn.c_str());
            if (HasFatalFailure()) return;
        }
        // After the last turn nothing more may open. For the case with no turns the loop is
        // skipped, and this line is the whole check.
        EXPECT_TRUE(Open().empty());
    }
}

TEST_P(LayoutTest, NothingOverlapsOverflowsOrLeavesTheSafeArea) {
    const auto& [screen, size] = GetParam();
    platform::desktop::TextMeasure measure;
    ASSERT_TRUE(measure.ready()) << measure.error();
    // The size is set before the screen is reached, so scenes load and lay themselves out at the
    // size being tested.
    engine().setScreenSize({static_cast<float>(size.width), static_cast<float>(size.height)});
    screen.reach(*this);
    // A screen that was not reached would be audited in some other state, and its findings would
    // mislead.
    if (HasFatalFailure()) return;
    const std::vector<std::string> findings = testing::AuditLayout(engine(), measure);
    std::string all;
    for (const auto& f : findings) all += "\n  " + f;
    EXPECT_TRUE(findings.empty()) << screen.name << " at " << size.width << "x" << size.height << ":" << all;
}

// Each screen runs at both sizes. The smaller is exactly half the larger, so the proportions match
// while text is measured at half the pixel size.
INSTANTIATE_TEST_SUITE_P(EveryScreen, LayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::Values(Size{540, 960}, Size{1080, 1920})),
                         [](const auto& test) {
                             // Gives names such as Home_540. Only the width is used, so another
                             // size with a width already listed would make duplicate names, which
                             // GoogleTest rejects.
                             return std::string(std::get<0>(test.param).name) + "_" +
                                    std::to_string(std::get<1>(test.param).width);
                         });

}  // namespace
}  // namespace game
#endif  // SLIME_HAS_DESKTOP
