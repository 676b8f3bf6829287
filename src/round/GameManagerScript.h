#pragma once
// Frames a level: works out and shows the level number at the start of a scene, and holds
// the level list the slimes read. (The result panels come with the round's end.)
#include <memory>
#include <string>

#include "platform/Engine.h"

namespace platform {
class Text;
}

namespace game {

class LevelManager;

class GameManagerScript : public platform::Behaviour {
    PLATFORM_CLASS(GameManagerScript)
public:
    static GameManagerScript* i;

    std::shared_ptr<LevelManager> levelManager;
    platform::Ref<platform::SceneObject> CurrentLevelObj;
    platform::Ref<platform::Text> CurrentLevelTxt;
    int currentLevel = 0;  // the level number shown to the player
    bool manullyChangeLevel = false;
    int LevelIndex = 0;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void showCurrentLevelUI(bool show);

private:
    std::string levelName;
};

}  // namespace game
