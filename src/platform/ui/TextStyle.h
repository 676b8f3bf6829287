#pragma once
// How a label's text looks; shared by screen labels and world-space labels.
#include "platform/Math.h"

namespace platform {

enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Horizontal part of an alignment: -1 left, 0 centre, 1 right. Vertical: 1 upper, 0 middle, -1 lower.
inline int AlignX(TextAlignment a) { return static_cast<int>(a) % 3 - 1; }
inline int AlignY(TextAlignment a) { return 1 - static_cast<int>(a) / 3; }

}  // namespace platform
