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
    if (isActiveAndEnabled() && engine().inFrame()) {
        pending_ = true;
        return;
    }
    rank();
}

void Leaderboard::OnLateUpdate() {
    if (pending_) rank();
}

// A board switched off mid-frame still shows the ranking it was asked for when it comes back.
void Leaderboard::OnDisable() {
    if (pending_) rank();
}

void Leaderboard::rank() {
    pending_ = false;
    std::stable_sort(Scores.begin(), Scores.end(), [](const auto& a, const auto& b) {
        const int sa = a ? a->Score : -1;
        const int sb = b ? b->Score : -1;
        return sa > sb;
    });
    // More bars than slots is an authoring fault; the extra bars stay where they are.
    const std::size_t n = std::min(Scores.size(), Slots.size());
    placed_.resize(n, nullptr);
    for (std::size_t k = 0; k < n; ++k) {
        auto* bar = Scores[k].get();
        auto* slot = Slots[k].get();
        if (!bar || !slot) continue;
        // A bar already on its way to (or at) this slot keeps going.
        if (placed_[k] == bar) continue;
        placed_[k] = bar;
        bar->UpdatePosition(*slot);
    }
}

}  // namespace game
