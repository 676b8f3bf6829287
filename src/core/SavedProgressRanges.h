#pragma once
// Brings the stored counts of saved progress into the range the game can play with, once,
// when a store is opened. A value outside it (an index past the level list, an upgrade level
// past the price list, a negative balance, a level at the int limit that would overflow the
// shown number) is corrected in the store, and every correction is reported in one log line.
// Readers may then trust these keys without checking each time.
#include <string>

#include "platform/PreferenceStore.h"

namespace game {

class SavedProgressRanges {
public:
    // levelCount: entries of the level list; priceCount: entries of the upgrade price list
    // (an upgrade level equal to it means "maxed"). Returns the number of keys corrected.
    static int Apply(platform::PreferenceStore& store, int levelCount, int priceCount);

    // The highest "LoopNumber" kept: far beyond any player's count, and low enough that the
    // shown level (loops + index + 1) always fits in an int.
    static constexpr int kMaxLoops = 1'000'000'000;
};

}  // namespace game
