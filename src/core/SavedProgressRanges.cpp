/*
 * Reads each integer key in a table, clamps it to that row's bounds and writes it back only if it
 * changed, then handles the one float percentage separately. Both paths report through the same
 * lambda, which builds the log text and the returned count together. A store already in range is
 * neither written nor logged.
 */
#include "core/SavedProgressRanges.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/SaveKeys.h"
#include "platform/Log.h"

namespace game {

int SavedProgressRanges::Apply(platform::PreferenceStore& store, int levelCount, int priceCount) {
    struct IntRange {
        IntKey key;
        int lo, hi;
    };
    // An empty list gives 0 rather than -1, so lo never exceeds hi, as std::clamp requires.
    const int lastLevel = std::max(0, levelCount - 1);
    // No minus one here: with 3 prices, level 3 is kept and 4 becomes 3.
    const int maxUpgrade = std::max(0, priceCount);
    const IntRange ints[] = {
        {SaveKeys::CurrentLevel, 0, lastLevel},
        {SaveKeys::LoopNumber, 0, kMaxLoops},
        {SaveKeys::SpeedLevel, 0, maxUpgrade},
        {SaveKeys::ScoreLevel, 0, maxUpgrade},
        {SaveKeys::CashLevel, 0, maxUpgrade},
        {SaveKeys::Reward, 0, INT_MAX},
        {SaveKeys::BestScore, 0, INT_MAX},
        {SaveKeys::Progression, 0, INT_MAX},
        {SaveKeys::OldVal, 0, INT_MAX},
        {SaveKeys::Star, 1, 3},
        {SaveKeys::StarCount, 0, 3},
        // 4 (and up) is what the game writes once every tier is done.
        {SaveKeys::FullStars, 1, 4},
    };
    std::string corrected;
    int count = 0;
    auto note = [&](std::string_view name, const std::string& from, const std::string& to) {
        corrected += fmt::format("{}{} {} to {}", corrected.empty() ? "" : ", ", name, from, to);
        ++count;
    };
    for (const IntRange& r : ints) {
        const int stored = Read(store, r.key);
        const int kept = std::clamp(stored, r.lo, r.hi);
        if (kept == stored) continue;
        Write(store, r.key, kept);
        note(r.key.name, std::to_string(stored), std::to_string(kept));
    }
    const float best = Read(store, SaveKeys::BestPercent);
    if (!(best >= 0.f && best <= 100.f)) {  // NaN included
        // Clamping cannot bring NaN into range, so it becomes 0; 130 becomes 100.
        const float kept = std::isnan(best) ? 0.f : std::clamp(best, 0.f, 100.f);
        Write(store, SaveKeys::BestPercent, kept);
        note(SaveKeys::BestPercent.name, fmt::format("{}", best), fmt::format("{}", kept));
    }
    if (count > 0)
        platform::log::Line("saved progress: values outside what the game can use were corrected: " + corrected);
    return count;
}

}  // namespace game
