#pragma once
// Easing functions: map the share of a tween's time that has passed (0..1) to the share of
// the change that should be applied. Every built-in ease maps 0 to 0 and 1 to exactly 1, so
// a tween always lands on its end value.
namespace platform {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,  // the default: quick start, gentle arrival
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,   // pulls back a little before leaving
    OutBack,  // overshoots a little before settling
    InOutBack,
    OutElastic,
    OutBounce,
};

// What a tween uses unless told otherwise.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased share for t in 0..1 (t is clamped).
float EaseValue(Ease ease, float t);

}  // namespace platform
