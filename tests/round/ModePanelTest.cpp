// The mode panel and the popups that introduce a mode.
#include <gtest/gtest.h>

#include "economy/UpgradeManager.h"
#include "game/GameFixture.h"
#include "platform/ui/Text.h"
#include "round/GameMode.h"
#include "economy/GameModesUIManager.h"
#include "economy/ModePopupController.h"

namespace game {
namespace {

// Opens the home scene at a chosen level and checks which modes the panel draws as locked, ticked
// or pointed at, and which presses change GameMode. LoadHomeAt comes first, because it stores the
// level and finds the panel and popup that the other helpers use; Open then sets the unlock levels
// and shows the panel. The last test skips Open and reaches the panel through the popup's button,
// with the unlock levels the scene ships with.
class ModePanelTest : public testing::GameFixture {
protected:
    void LoadHomeAt(int levelNumber) {
        // The stored index starts at zero, so level 4 is saved as 3. It has to be written before
        // the scene loads.
        prefs().SetInt("CurrentLevel", levelNumber - 1);
        Load(kHomeScene);
        StepFrames(2);
        panel = engine().FindObjectOfType<GameModesUIManager>(true);
        popup = engine().FindObjectOfType<ModePopupController>(true);
        // A failed assertion leaves this helper but not the test that called it.
        ASSERT_TRUE(panel && popup);
    }
    void Open(int timeUnlock = 5, int versusUnlock = 10) {
        // Set before activation, so that the panel draws its locks from these values when it
        // opens.
        panel->timeUnlock = timeUnlock;
        panel->versusUnlock = versusUnlock;
        panel->object().SetActive(true);
        StepFrames(1);
    }
    bool shown(const char* path) {
        // Counts an element as shown only if its parents are active too. The path must exist,
        // because the result is used without a null check.
        return engine().FindByPath(std::string("HomeCanvas/ModePanel/Card/") + path)->activeInHierarchy();
    }
    GameMode::PlayingModes mode() { return GameMode::i->_playingMode; }
    std::string selectedLabel() {
        return engine().FindByPath("HomeCanvas/UpgradePanel/SelectedMode")->GetComponent<platform::Text>()->text;
    }
    GameModesUIManager* panel = nullptr;
    ModePopupController* popup = nullptr;
};

TEST_F(ModePanelTest, AtLevelFourTimeAndVersusAreLockedAndPressingThemDoesNothing) {
    LoadHomeAt(4);
    popup->object().SetActive(false);
    Open();
    EXPECT_FALSE(shown("ClassicButton/Lock"));
    EXPECT_TRUE(shown("ClassicButton/Tick"));
    EXPECT_TRUE(shown("TimeButton/Lock"));
    EXPECT_TRUE(shown("TimeButton/Hint"));
    EXPECT_TRUE(shown("VersusButton/Lock"));
    EXPECT_TRUE(shown("VersusButton/Hint"));
    for (const char* path : {"ClassicButton/Display", "TimeButton/Display", "VersusButton/Display"})
        EXPECT_TRUE(shown(path)) << path;
    // Calling the handlers directly bypasses the buttons, so the refusal has to come from the
    // handlers themselves.
    panel->TimeButton();
    panel->VersusButton();
    EXPECT_EQ(mode(), GameMode::PlayingModes::Classical);
    EXPECT_TRUE(shown("ClassicButton/Tick"));
}

TEST_F(ModePanelTest, AtLevelTwelveEveryModeOpensAndTheTickedOneIgnoresPresses) {
    LoadHomeAt(12);
    Open();
    for (const char* lock : {"ClassicButton/Lock", "TimeButton/Lock", "VersusButton/Lock", "TimeButton/Hint"})
        EXPECT_FALSE(shown(lock)) << lock;
    panel->TimeButton();
    EXPECT_EQ(mode(), GameMode::PlayingModes::Time);
    EXPECT_TRUE(shown("TimeButton/Tick"));
    EXPECT_FALSE(shown("ClassicButton/Tick"));
    EXPECT_EQ(selectedLabel(), "Time");
    // Pressing the ticked mode again: nothing at all, not even the hand goes away.
    panel->handOne->SetActive(true);
    panel->TimeButton();
    // The hand would be gone had the press run the usual selection, so its presence shows that the
    // handler left early.
    EXPECT_TRUE(shown("TimeButton/Hand"));
    panel->VersusButton();
    EXPECT_EQ(mode(), GameMode::PlayingModes::VS);
    EXPECT_EQ(selectedLabel(), "Versus");
    panel->ClassicButton();
    EXPECT_EQ(mode(), GameMode::PlayingModes::Classical);
    EXPECT_EQ(selectedLabel(), "Classic");
}

TEST_F(ModePanelTest, EveryOpeningIsReported) {
    LoadHomeAt(1);
    for (int n = 1; n <= 3; ++n) {
        Open();
        // Closing the panel makes the next Open a new activation; the event count grows by one per
        // round of the loop.
        panel->object().SetActive(false);
        EXPECT_EQ(EventCount("GameMode_ButtonPressed"), n);
    }
}

// VS drawn locked (because Time is) never selects VS, whatever its own level says.
TEST_F(ModePanelTest, VersusLockedBehindTimeCannotBeChosen) {
    LoadHomeAt(7);
    // Level 7 reaches the 6 that VS asks for but not the 8 of Time, so the lock can come only from
    // Time.
    Open(/*timeUnlock*/ 8, /*versusUnlock*/ 6);
    EXPECT_TRUE(shown("VersusButton/Lock"));
    panel->VersusButton();
    EXPECT_EQ(mode(), GameMode::PlayingModes::Classical);
    EXPECT_TRUE(shown("ClassicButton/Tick"));
}

TEST_F(ModePanelTest, VersusTryNowOpensThePanelPointingAtVersus) {
    LoadHomeAt(6);
    ASSERT_TRUE(popup->object().activeSelf());
    // The popup's mode is also the index of its name in modeNames, as the next check uses it.
    ASSERT_EQ(popup->mode(), 2);
    EXPECT_EQ(engine().FindByPath("HomeCanvas/ModePopup/Card/ModeText")->GetComponent<platform::Text>()->text,
              game().content().texts.modeNames[2]);
    // The glow turns clockwise on screen at 30 degrees a second.
    auto& glow = popup->awardImage->transform();
    // A copy, so the glow's later turning leaves it alone. The inverse times the new rotation
    // gives just the turn made in between, and a negative roll is clockwise.
    const platform::Quat before = glow.localRotation();
    StepSeconds(1);
    const platform::Quat turn = glm::inverse(before) * glow.localRotation();
    EXPECT_NEAR(glm::degrees(glm::roll(turn)), -30.f, 1.f);

    popup->TryNowButton();
    StepFrames(1);
    EXPECT_TRUE(panel->object().activeSelf());
    EXPECT_FALSE(popup->object().activeSelf());
    EXPECT_TRUE(shown("VersusButton/Hand"));
    EXPECT_FALSE(shown("TimeButton/Hand"));
    EXPECT_EQ(EventCount("TryNow_VS"), 1);
    // The shipped unlock levels match the popups: the guide leads to a working button.
    panel->VersusButton();
    // Level 6 is enough here because Open was not called; its default of 10 for VS would have kept
    // this button locked.
    EXPECT_EQ(mode(), GameMode::PlayingModes::VS);
    EXPECT_FALSE(shown("VersusButton/Hand"));
}

}  // namespace
}  // namespace game
