#pragma once
// Handlers that authored animations call: loading the next play scene, destroying things.
#include "platform/Engine.h"

namespace platform {
class Image;
}

namespace game {

class AnimationEvents : public platform::Behaviour {
    PLATFORM_CLASS(AnimationEvents)
public:
    // Filled as a scene loads, when set; the bar reads full once the switch is due.
    platform::Ref<platform::Image> progressBar;

    void LoadNextScene();
    void loadLevel(int SceneIndex);
    void DeletThis();
    void DeleteGO();
    platform::Sequence LoadAsync(int sceneIndex);
};

}  // namespace game
