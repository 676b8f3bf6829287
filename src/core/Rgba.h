#pragma once
// A colour as authored in content files ("#rrggbb" or "#rrggbbaa").
// Kept separate from the engine's colour type so that content code stays engine-free;
// scene builders convert with one line.

namespace game {

struct Rgba {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

}  // namespace game
