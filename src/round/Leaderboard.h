#pragma once
// The in-round leaderboard: one bar per slime, re-ranked into fixed slots after every score
// change.
#include <vector>

#include "platform/Engine.h"

namespace game {

class ScoreBarInfo;

class Leaderboard : public platform::Behaviour {
    PLATFORM_CLASS(Leaderboard)
public:
    std::vector<platform::Ref<platform::SceneObject>> Slots;  // from the top rank down
    std::vector<platform::Ref<ScoreBarInfo>> Scores;

    void UpdateSlots();
};

}  // namespace game
