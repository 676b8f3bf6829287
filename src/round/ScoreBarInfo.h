#pragma once
// One bar of the leaderboard: the score it ranks by, sliding to its slot when re-ranked.
#include "platform/Engine.h"

namespace platform {
class UiRect;
}

namespace game {

class ScoreBarInfo : public platform::Behaviour {
    PLATFORM_CLASS(ScoreBarInfo)
public:
    int Score = 0;

    void OnStart() override;
    void UpdatePosition(const platform::SceneObject& Target);
    void SlimeDied();

private:
    platform::Ref<platform::SceneObject> PlayerName;
    platform::Ref<platform::SceneObject> SkullIcon;
};

}  // namespace game
