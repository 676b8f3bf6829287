#include "round/Leaderboard.h"

#include <algorithm>

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "arena/slimeCharacter.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/UiRect.h"
#include "round/ScoreBarInfo.h"

namespace game {

namespace {

// The largest set of bars that keeps its order from `before` to `after` (positions in `after`
// of a longest increasing run of their places in `before`); every other bar must move.
std::vector<bool> Keepers(const std::vector<int>& placeBefore) {
    const std::size_t n = placeBefore.size();
    std::vector<int> length(n, 1), prev(n, -1);
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (placeBefore[j] < placeBefore[i] && length[j] + 1 > length[i])
                length[i] = length[j] + 1, prev[i] = int(j);
    std::vector<bool> keep(n, false);
    int at = n ? int(std::max_element(length.begin(), length.end()) - length.begin()) : -1;
    for (; at >= 0; at = prev[std::size_t(at)]) keep[std::size_t(at)] = true;
    return keep;
}

}  // namespace

const platform::ClassInfo& Leaderboard::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<Leaderboard>("Leaderboard", &platform::Behaviour::StaticClass())
            .Field("Slots", &Leaderboard::Slots)
            .Field("Scores", &Leaderboard::Scores)
            .Build();
    return info;
}

Leaderboard::Leaderboard() {
    rankingChanged_ = slimeCharacter::OnRankingChanged->Connect([this](platform::Behaviour* board) {
        if (board == this) UpdateSlots();
    });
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
    if (progress_ < 1) advance(engine().time().deltaTime);
}

// A board switched off mid-frame or mid-move shows the ranking it was asked for when it comes back.
void Leaderboard::OnDisable() {
    if (pending_) rank();
    if (progress_ < 1) advance(kSlideSeconds);
}

void Leaderboard::rank() {
    pending_ = false;
    // Before the first ranking the bars stand in the slots in the order they are listed.
    if (rows_.empty())
        for (const auto& bar : Scores)
            if (bar) rows_.push_back({bar, 1, 1, false});
    std::stable_sort(Scores.begin(), Scores.end(), [](const auto& a, const auto& b) {
        const int sa = a ? a->Score : -1;
        const int sb = b ? b->Score : -1;
        return sa > sb;
    });
    // More bars than slots is an authoring fault; the extra bars stay where they are.
    const std::size_t n = std::min(Scores.size(), Slots.size());
    std::vector<ScoreBarInfo*> order;
    for (std::size_t k = 0; k < n; ++k)
        if (auto* bar = Scores[k].get()) order.push_back(bar);
    if (order == target_) return;  // already there, or on the way
    moveTo(order);
    if (!isActiveAndEnabled()) advance(kSlideSeconds);  // nobody watches: straight there
}

void Leaderboard::moveTo(const std::vector<ScoreBarInfo*>& order) {
    target_ = order;
    // Bars that left the board (or whose object went) are no longer laid out.
    std::erase_if(rows_, [&](const Row& r) {
        return !r.bar || std::find(order.begin(), order.end(), r.bar.get()) == order.end();
    });
    for (auto* bar : order)
        if (std::none_of(rows_.begin(), rows_.end(), [&](const Row& r) { return r.bar.get() == bar; }))
            rows_.push_back({bar, 0, 0, true});
    std::vector<int> placeBefore;
    for (auto* bar : order)
        placeBefore.push_back(
            int(std::find_if(rows_.begin(), rows_.end(), [&](const Row& r) { return r.bar.get() == bar; }) -
                rows_.begin()));
    const std::vector<bool> keep = Keepers(placeBefore);
    for (std::size_t j = 0; j < order.size(); ++j) {
        Row& row = rows_[std::size_t(placeBefore[j])];
        row.moves = !keep[j];
        row.from = row.size;
        // A slide started on the bar itself gives way to the board's.
        engine().tweens().KillTarget(row.bar->transform(), /*complete=*/false);
    }
    progress_ = 0;
    arranged_ = false;
}

void Leaderboard::advance(float seconds) {
    progress_ = std::min(1.f, progress_ + seconds / kSlideSeconds);
    if (progress_ < 0.5f) {
        // First half: the movers fold away where they are, the others fill their bands.
        const float e = platform::EaseValue(platform::kDefaultEase, progress_ * 2);
        for (Row& row : rows_) row.size = row.moves ? row.from * (1 - e) : row.from + (1 - row.from) * e;
    } else {
        // Second half: in the new order, the movers unfold in their new place.
        if (!arranged_) {
            std::vector<Row> arranged;
            for (auto* bar : target_)
                for (const Row& row : rows_)
                    if (row.bar.get() == bar) arranged.push_back(row);
            rows_ = std::move(arranged);
            arranged_ = true;
        }
        const float e = platform::EaseValue(platform::kDefaultEase, progress_ * 2 - 1);
        for (Row& row : rows_) row.size = row.moves ? e : 1;
    }
    place();
}

void Leaderboard::place() {
    const std::size_t slots = Slots.size();
    if (slots == 0) return;
    // The point of the column `at` slots from the top, slot positions joined by straight lines.
    auto along = [&](float at) {
        const std::size_t k = slots < 2 ? 0 : std::min<std::size_t>(std::size_t(std::max(at, 0.f)), slots - 2);
        const auto* a = Slots[k].get();
        if (slots < 2 || !a) return a ? a->transform().localPosition() : platform::Vec3(0);
        const auto* b = Slots[k + 1].get();
        const platform::Vec3 pa = a->transform().localPosition();
        return b ? pa + (b->transform().localPosition() - pa) * (at - float(k)) : pa;
    };
    float top = 0;  // in slots, from the top of the board
    for (const Row& row : rows_) {
        auto* bar = row.bar.get();
        if (!bar) continue;
        auto& t = bar->transform();
        // A bar is placed by its pivot: for a pivot at the top, the top of its band.
        const auto* rect = bar->object().GetComponent<platform::UiRect>();
        const float fromTop = rect ? 1 - rect->pivot.y : 0.5f;
        t.setLocalPosition(along(top + row.size * fromTop - fromTop));
        t.setLocalScale({row.size, row.size, t.localScale().z});
        top += row.size;
    }
}

}  // namespace game
