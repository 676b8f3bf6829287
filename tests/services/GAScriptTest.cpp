/*
 * Checks that one GAScript lives for the length of an engine: the first copy outlasts a scene
 * load, and a later copy goes together with its object. The load is asked for by SceneSwitch
 * during its own update, so it happens while frames are being stepped. The static pointer to the
 * living copy must be null again once the engine is gone.
 */
#include <utility>

#include <gtest/gtest.h>

#include "platform/ClassInfo.h"
#include "platform/EngineTestSupport.h"
#include "services/GAScript.h"

using game::GAScript;

namespace {

// Asks for a scene load from inside a frame, as the game's buttons and loaders do.
class SceneSwitch : public platform::Behaviour {
    PLATFORM_CLASS(SceneSwitch)
public:
    int target = -1;
    void OnUpdate() override {
        // The exchange puts target back to -1 as it is read, so one request causes one load.
        if (target >= 0) engine().scenes().LoadScene(std::exchange(target, -1));
    }
};

const platform::ClassInfo& SceneSwitch::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<SceneSwitch>("SceneSwitch", &platform::Behaviour::StaticClass()).Build();
    return info;
}

TEST(AnalyticsGAScript, FirstCopyLivesOnAndALaterCopyDestroysItsObject) {
    platform::Engine engine;
    GAScript* first = nullptr;
    SceneSwitch* loader = nullptr;
    engine.scenes().Register(0, "Home", [&](platform::Engine& e) {
        first = e.CreateObject("GAScript").AddComponent<GAScript>();
        loader = e.CreateObject("Loader").AddComponent<SceneSwitch>();
    });
    engine.scenes().Register(1, "Play", [&](platform::Engine& e) {
        e.CreateObject("GAScript").AddComponent<GAScript>();
        e.CreateObject("Other");
    });
    engine.scenes().LoadScene(0);
    platform::testing::Step(engine, 1);
    ASSERT_EQ(GAScript::i, first);
    // The Ref can be tested after the load; a raw pointer would look the same whether or not its
    // component had been destroyed.
    platform::Ref<GAScript> kept = first;

    loader->target = 1;
    platform::testing::Step(engine, 2);
    ASSERT_EQ(engine.scenes().activeBuildIndex(), 1);
    EXPECT_TRUE(kept) << "the first copy survives the scene load";
    EXPECT_EQ(GAScript::i, first);
    EXPECT_EQ(engine.FindObjectsOfType<GAScript>().size(), 1u) << "the later copy is gone with its object";
    EXPECT_NE(engine.Find("Other"), nullptr);
}

TEST(AnalyticsGAScript, ResetForEachEngine) {
    {
        // The inner block destroys the engine before the pointer is checked.
        platform::Engine engine;
        engine.CreateObject("GAScript").AddComponent<GAScript>();
        ASSERT_NE(GAScript::i, nullptr);
    }
    EXPECT_EQ(GAScript::i, nullptr);
}

}  // namespace
