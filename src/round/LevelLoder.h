#pragma once
// Loads a scene in the background and fills a loading bar as it goes.
#include "platform/Engine.h"

namespace platform {
class Image;
}

namespace game {

class LevelLoder : public platform::Behaviour {
    PLATFORM_CLASS(LevelLoder)
public:
    platform::Ref<platform::Image> LoadingBar;  // may be empty

    void OnStart() override;
    void loadLevel(int SceneIndex);
    platform::Sequence LoadAsync(int sceneIndex);
};

}  // namespace game
