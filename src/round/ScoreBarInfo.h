#pragma once
// One bar of the leaderboard: the score it ranks by, sliding to its slot when re-ranked.
#include "platform/Engine.h"
#include "platform/Signal.h"

namespace platform {
class UiRect;
}

namespace game {

class ScoreBarInfo : public platform::Behaviour {
    PLATFORM_CLASS(ScoreBarInfo)
public:
    int Score = 0;

    // Answers the slimes (arena/slimeCharacter.h) from the start, active or not: the slime
    // finds its bar, and tells the bar it names its score and its death.
    ScoreBarInfo();
    void OnStart() override;
    void UpdatePosition(const platform::SceneObject& Target);
    void SlimeDied();

private:
    platform::Ref<platform::SceneObject> PlayerName;
    platform::Ref<platform::SceneObject> SkullIcon;
    platform::Connection asked_, score_, died_;
};

}  // namespace game
