#pragma once
// Picks the next play scene from the saved level index and shows the matching backdrop in
// the home scene: index 0, 3, 6 ... plays build index 1; 1, 4, 7 ... build index 2 by day;
// 2, 5, 8 ... build index 2 at night.
#include "platform/Engine.h"
#include "platform/EngineSlot.h"

namespace game {

class LevelSceneManager : public platform::Behaviour {
    PLATFORM_CLASS(LevelSceneManager)
public:
    platform::Ref<platform::SceneObject> initScene;
    platform::Ref<platform::SceneObject> newScene;
    platform::Ref<platform::SceneObject> newScene_Night;
    // The build index to load next; keeps its value across scene loads.
    static platform::EngineValue<int> sceneIndex;

    void OnStart() override;
};

}  // namespace game
