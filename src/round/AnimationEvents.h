#pragma once
// Handlers that authored animations call: loading the next play scene, destroying things.
#include "platform/Engine.h"

namespace game {

class AnimationEvents : public platform::Behaviour {
    PLATFORM_CLASS(AnimationEvents)
public:
    void LoadNextScene();
    void loadLevel(int SceneIndex);
    void DeletThis();
    void DeleteGO();
    platform::Sequence LoadAsync(int sceneIndex);
};

}  // namespace game
