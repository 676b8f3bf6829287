#include "round/Leaderboard.h"

#include <algorithm>

#include "round/ScoreBarInfo.h"

namespace game {

const platform::ClassInfo& Leaderboard::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<Leaderboard>("Leaderboard", &platform::Behaviour::StaticClass())
            .Field("Slots", &Leaderboard::Slots)
            .Field("Scores", &Leaderboard::Scores)
            .Build();
    return info;
}

void Leaderboard::UpdateSlots() {
    std::stable_sort(Scores.begin(), Scores.end(), [](const auto& a, const auto& b) {
        const int sa = a ? a->Score : -1;
        const int sb = b ? b->Score : -1;
        return sa > sb;
    });
    // More bars than slots is an authoring fault; the extra bars stay where they are.
    const std::size_t n = std::min(Scores.size(), Slots.size());
    for (std::size_t k = 0; k < n; ++k)
        if (auto* bar = Scores[k].get())
            if (auto* slot = Slots[k].get()) bar->UpdatePosition(*slot);
}

}  // namespace game
