/*
 * Reduces the saved level index to one remainder at start, then uses that number both to toggle
 * the three optional backdrop objects and to set the static scene index, so backdrop and scene
 * stay in step.
 */
#include "round/LevelSceneManager.h"

#include "core/SceneIndices.h"
#include "core/GameContext.h"
#include "core/SaveKeys.h"
#include "platform/ClassInfo.h"

namespace game {

platform::EngineValue<int> LevelSceneManager::sceneIndex;

const platform::ClassInfo& LevelSceneManager::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<LevelSceneManager>("LevelSceneManager", &platform::Behaviour::StaticClass())
            .Field("initScene", &LevelSceneManager::initScene)
            .Field("newScene", &LevelSceneManager::newScene)
            .Field("newScene_Night", &LevelSceneManager::newScene_Night)
            .Computed("sceneIndex", [](const LevelSceneManager&) { return LevelSceneManager::sceneIndex; })
            .Build();
    return info;
}

void LevelSceneManager::OnStart() {
    const int r = Read(PrefsOf(engine()), SaveKeys::CurrentLevel) % 3;  // keeps the sign of the index
    auto show = [](const platform::Ref<platform::SceneObject>& o, bool on) {
        if (auto* object = o.get()) object->SetActive(on);
    };
    show(initScene, r == 0);
    show(newScene, r == 1);
    // Takes the remainder 2 and the negative ones too: an index of -1 gives r = -1, which shows
    // this backdrop and selects kPlaySceneLarge below, while -3 gives 0 and counts as the small
    // scene.
    show(newScene_Night, r != 0 && r != 1);
    sceneIndex = r == 0 ? kPlaySceneSmall : kPlaySceneLarge;
}

}  // namespace game
