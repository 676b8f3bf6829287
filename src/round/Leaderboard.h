#pragma once
// The in-round leaderboard: one bar per slime, re-ranked into fixed slots after every score
// change. A frame in which a big slime swallows a crowd changes scores a hundred times; the
// board ranks once, at the end of that frame.
//
// Bars in one column cannot pass each other without being drawn over each other, so a re-rank
// never moves a bar through another: the fewest bars that must change their order fold away
// where they are while the others close up, then unfold in their new place while the others
// make room. The bars stay stacked, each in its own band, at every moment of the 0.3 s.
#include <vector>

#include "platform/Engine.h"
#include "platform/Signal.h"

namespace game {

class ScoreBarInfo;

class Leaderboard : public platform::Behaviour {
    PLATFORM_CLASS(Leaderboard)
public:
    static constexpr float kSlideSeconds = 0.3f;

    std::vector<platform::Ref<platform::SceneObject>> Slots;  // from the top rank down
    std::vector<platform::Ref<ScoreBarInfo>> Scores;

    // Re-ranks when a slime (arena/slimeCharacter.h) names this board, active or not.
    Leaderboard();

    // Asks for a re-rank: at the end of this frame while the board runs, at once otherwise.
    void UpdateSlots();

    void OnLateUpdate() override;
    void OnDisable() override;

private:
    struct Row {
        platform::Ref<ScoreBarInfo> bar;
        float size = 1;      // its share of a slot now: 0 folded away, 1 full
        float from = 1;      // the same when the move began
        bool moves = false;  // changes its place among the others, so it folds
    };

    void rank();
    // Starts the move from where the bars are drawn now to `order`.
    void moveTo(const std::vector<ScoreBarInfo*>& order);
    void advance(float seconds);
    void place();

    bool pending_ = false;
    // The bars as drawn, top first; during the second half of a move, already in the new order.
    std::vector<Row> rows_;
    std::vector<ScoreBarInfo*> target_;
    float progress_ = 1;    // 0 to 1 through the move
    bool arranged_ = true;  // rows_ already follows target_
    platform::Connection rankingChanged_;
};

}  // namespace game
