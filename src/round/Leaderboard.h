#pragma once
// The in-round leaderboard: one bar per slime, re-ranked into fixed slots after every score
// change. A frame in which a big slime swallows a crowd changes scores a hundred times; the
// board ranks once, at the end of that frame, and only bars whose slot changed slide.
#include <vector>

#include "platform/Engine.h"

namespace game {

class ScoreBarInfo;

class Leaderboard : public platform::Behaviour {
    PLATFORM_CLASS(Leaderboard)
public:
    std::vector<platform::Ref<platform::SceneObject>> Slots;  // from the top rank down
    std::vector<platform::Ref<ScoreBarInfo>> Scores;

    // Asks for a re-rank: at the end of this frame while the board runs, at once otherwise.
    void UpdateSlots();

    void OnLateUpdate() override;
    void OnDisable() override;

private:
    void rank();

    bool pending_ = false;
    // The bar last sent to each slot.
    std::vector<const ScoreBarInfo*> placed_;
};

}  // namespace game
