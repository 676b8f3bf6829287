#pragma once
// Reads what a player would see of the UI on the current frame and lists what looks broken:
// two labels or buttons drawn over each other where neither holds the other, a caption that
// does not fit its box without splitting a word, and anything shown outside the safe area.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/desktop/TextMeasure.h"

namespace game::testing {

struct LayoutAuditOptions {
    // Inset of the safe area from each canvas edge, in reference units.
    float safeMargin = 8;
    // Overlaps thinner than this (reference units) are shadows and outlines touching.
    float overlapTolerance = 4;
};

// One finding per line, naming the objects by path. Empty when the screen is clean.
std::vector<std::string> AuditLayout(const platform::Engine& engine, platform::desktop::TextMeasure& measure,
                                     const LayoutAuditOptions& options = {});

}  // namespace game::testing
