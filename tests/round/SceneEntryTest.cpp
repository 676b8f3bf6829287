// The ways into a scene: the loader with its bar, the play entry that uses it, and the
// animation events that load a scene by build index.
#include <gtest/gtest.h>

#include "game/GameFixture.h"
#include "platform/ClassInfo.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"
#include "round/AnimationEvents.h"
#include "round/LevelLoder.h"
#include "round/StartingGame.h"

namespace game {
namespace {

// Notes the fill of its object's bar when the scene that holds it goes.
class LastFill : public platform::Behaviour {
    PLATFORM_CLASS(LastFill)
public:
    static inline float seen = -1;
    void OnDestroy() override { seen = object().GetComponent<platform::Image>()->fillAmount(); }
};
const platform::ClassInfo& LastFill::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<LastFill>("LastFill", &platform::Behaviour::StaticClass()).Build();
    return info;
}

class SceneEntryTest : public testing::GameFixture {
protected:
    int Scene() { return engine().scenes().activeBuildIndex(); }
    int LoadsOf(int buildIndex) {
        int n = 0;
        for (const auto& e : engine().activity().OfKind("scene.load")) n += e.value("buildIndex", -1) == buildIndex;
        return n;
    }
};

TEST_F(SceneEntryTest, PlayOnAFreshInstallLoadsTheFirstPlaySceneWithAFullBarFirst) {
    prefs().SetInt("CurrentLevel", 5);  // the saved level does not pick this scene
    Load(kHomeScene);
    StepFrames(1);
    auto* entry = engine().FindObjectOfType<StartingGame>();
    ASSERT_NE(entry, nullptr);
    ASSERT_TRUE(entry->levelLoader);
    auto* bar = entry->levelLoader->LoadingBar.get();
    ASSERT_NE(bar, nullptr);
    StepSeconds(1);
    EXPECT_EQ(Scene(), kHomeScene);  // the loader waits in the home scene until asked
    EXPECT_FALSE(bar->object().activeInHierarchy());

    bar->object().AddComponent<LastFill>();
    entry->Play();
    StepFrames(2);
    EXPECT_TRUE(bar->object().activeInHierarchy());
    EXPECT_GT(bar->fillAmount(), 0.f);
    EXPECT_LT(bar->fillAmount(), 1.f);
    StepUntil([&] { return Scene() != kHomeScene; });
    EXPECT_EQ(Scene(), kPlaySceneSmall);
    EXPECT_FLOAT_EQ(LastFill::seen, 1.f);  // full on the last frame before the switch
    EXPECT_EQ(LoadsOf(kPlaySceneSmall), 1);
}

TEST_F(SceneEntryTest, PlayLoadsTheStoredLastPlayedScene) {
    prefs().SetInt("LastPlayedLevel", kPlaySceneLarge);
    Load(kHomeScene);
    StepFrames(1);
    engine().FindObjectOfType<StartingGame>()->Play();
    StepUntil([&] { return Scene() != kHomeScene; });
    EXPECT_EQ(Scene(), kPlaySceneLarge);
}

TEST_F(SceneEntryTest, AStartedLoaderLoadsTheFirstPlaySceneAtOnce) {
    prefs().SetInt("CurrentLevel", 4);
    Load(kHomeScene);
    StepFrames(1);
    auto& loader = *engine().FindObjectOfType<StartingGame>()->levelLoader;
    loader.object().SetActive(true);
    StepSeconds(1);
    EXPECT_EQ(Scene(), kHomeScene);  // switched off in the home scene: showing it loads nothing
    loader.setEnabled(true);
    StepUntil([&] { return Scene() != kHomeScene; });
    EXPECT_EQ(Scene(), kPlaySceneSmall);
}

TEST_F(SceneEntryTest, AnimationEventsLoadAPlaySceneByName) {
    Load(kHomeScene);
    StepFrames(1);
    auto* events = engine().FindObjectOfType<AnimationEvents>(true);
    ASSERT_NE(events, nullptr);
    EXPECT_TRUE(platform::CallByName(*events, "loadLevel", kPlaySceneLarge));
    {
        platform::log::Capture log;
        EXPECT_FALSE(platform::CallByName(*events, "loadLevels", 1));
        EXPECT_FALSE(log.lines().empty());
    }
    StepUntil([&] { return Scene() != kHomeScene; });
    EXPECT_EQ(Scene(), kPlaySceneLarge);
}

}  // namespace
}  // namespace game
