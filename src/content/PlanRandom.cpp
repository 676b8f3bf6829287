/*
 * Maps raw 64-bit draws to bounded integers, floats and weighted picks; they share one sequence,
 * so an added or reordered draw changes later results.
 */
#include "content/PlanRandom.h"

namespace game {

int PlanRandom::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widening before subtracting keeps hi - lo from overflowing int. Range(3, 7) has span 4, so r
    // % 4 == 2 yields 5.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(hi) - lo);
    // Rejection keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do r = Next();
    while (r >= limit);
    return static_cast<int>(lo + static_cast<std::int64_t>(r % span));
}

float PlanRandom::Unit() {
    // The top 24 bits give every float in [0, 1) on a 2^-24 grid.
    return static_cast<float>(Next() >> 40) * (1.0f / 16777216.0f);
}

float PlanRandom::Range(float lo, float hi) { return lo + (hi - lo) * Unit(); }

int PlanRandom::Weighted(const std::vector<float>& weights) {
    float total = 0.f;
    for (float w : weights) total += w > 0.f ? w : 0.f;
    if (total <= 0.f) return -1;
    float r = Unit() * total;
    int last = -1;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (weights[i] <= 0.f) continue;
        last = static_cast<int>(i);
        if (r < weights[i]) return last;
        r -= weights[i];
    }
    // Reached when float rounding leaves r past the last positive weight; that index is returned.
    return last;
}

}  // namespace game
