// The pause menu: Escape or start holds the round still and gives it back as it was; losing
// focus pauses a round but not the home screen; home and quit do what they say.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "scenes/PauseMenu.h"
#include "platform/SceneObject.h"
#include "platform/ui/Button.h"

namespace game {
namespace {

class PauseMenuTest : public testing::GameFixture {
protected:
    PauseMenu& menu() { return *engine().FindObjectOfType<PauseMenu>(); }
    void Tap(const char* key) {
        engine().input().SetKey(key, true);
        StepFrames(1);
        engine().input().SetKey(key, false);
        StepFrames(1);
    }
    platform::Button& Button(const char* name) {
        auto* object = engine().Find(name);
        EXPECT_NE(object, nullptr) << name;
        return *object->GetComponent<platform::Button>();
    }
};

TEST_F(PauseMenuTest, EscapeAndStartPauseTheRoundAndResumeKeepsItsTimeScale) {
    Load(kPlaySceneSmall);
    StepSeconds(4);
    for (const char* key : {"Escape", "Start"}) {
        SCOPED_TRACE(key);
        Tap(key);
        ASSERT_TRUE(menu().isPaused());
        EXPECT_TRUE(engine().Find("PausePanel"));
        const double at = engine().time().time;
        StepFrames(60);
        EXPECT_EQ(engine().time().time, at);  // the round stands still
        Tap(key);
        EXPECT_FALSE(menu().isPaused());
        EXPECT_FALSE(engine().Find("PausePanel"));
        EXPECT_EQ(engine().time().timeScale, 1.f);
    }
    // A scale the game had set itself (a frozen offer) is what comes back.
    engine().time().timeScale = 0.0001f;
    menu().Pause();
    StepFrames(1);
    ASSERT_TRUE(Button("ResumeButton").Click());
    StepFrames(1);
    EXPECT_FLOAT_EQ(engine().time().timeScale, 0.0001f);
}

TEST_F(PauseMenuTest, LosingFocusPausesARoundButNotTheHomeScreen) {
    Load(kHomeScene);
    StepFrames(2);
    engine().input().LoseFocus();
    StepFrames(1);
    EXPECT_FALSE(menu().isPaused());
    EXPECT_FALSE(engine().Find("HomeButton"));  // no way "home" from home

    Load(kPlaySceneSmall);
    StepSeconds(4);
    engine().input().LoseFocus();
    StepFrames(1);
    EXPECT_TRUE(menu().isPaused());
}

TEST_F(PauseMenuTest, HomeLeavesTheRoundUnfrozenAndQuitAsksTheFrontEndToClose) {
    Load(kPlaySceneSmall);
    StepSeconds(4);
    menu().Pause();
    StepFrames(1);
    ASSERT_TRUE(Button("HomeButton").Click());
    StepFrames(2);
    EXPECT_EQ(engine().scenes().activeBuildIndex(), kHomeScene);
    EXPECT_EQ(engine().time().timeScale, 1.f);
    EXPECT_FALSE(engine().quitRequested());

    Tap("Escape");
    ASSERT_TRUE(menu().isPaused());
    ASSERT_TRUE(Button("QuitButton").Click());
    StepFrames(1);
    EXPECT_TRUE(engine().quitRequested());
}

}  // namespace
}  // namespace game
