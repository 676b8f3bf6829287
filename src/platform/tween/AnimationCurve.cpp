/*
 * Evaluates a curve through timed keys, using cubic Hermite segments between neighbours and
 * holding the end values outside them. The constructor sorts the keys by time, which the binary
 * search in Evaluate relies on. Through derives tangents from plain points, and Linear and
 * EaseInOut are its two-point cases.
 */
#include "platform/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace platform {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    // A stable sort keeps keys of equal time in the order given. Between other keys, such a pair
    // makes a jump: at exactly that time the later one's value is returned.
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Through(const std::vector<Point>& points, Interpolation interpolation) {
    std::vector<Point> sorted = points;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Point& a, const Point& b) { return a.time < b.time; });
    const std::size_t n = sorted.size();
    auto slope = [&](std::size_t a, std::size_t b) {
        const float dt = sorted[b].time - sorted[a].time;
        // Points at the same time have no finite slope, so 0 avoids dividing by zero.
        return dt > 0 ? (sorted[b].value - sorted[a].value) / dt : 0.f;
    };
    std::vector<Keyframe> keys(n);
    for (std::size_t i = 0; i < n; ++i) {
        Keyframe& k = keys[i];
        k.time = sorted[i].time;
        k.value = sorted[i].value;
        if (interpolation == Interpolation::Linear) {
            k.inTangent = i > 0 ? slope(i - 1, i) : (n > 1 ? slope(0, 1) : 0.f);
            k.outTangent = i + 1 < n ? slope(i, i + 1) : k.inTangent;
        } else {
            // An inner point takes the slope between its neighbours: for (0, 0), (1, 5), (2, 4)
            // the middle tangent is 4 / 2 = 2. End points are flat, which gives EaseInOut its soft
            // start and stop.
            const float m = (i > 0 && i + 1 < n) ? slope(i - 1, i + 1) : 0.f;
            k.inTangent = k.outTangent = m;
        }
    }
    return AnimationCurve(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    return Through({{t0, v0}, {t1, v1}}, Interpolation::Linear);
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return Through({{t0, v0}, {t1, v1}}, Interpolation::Smooth);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    if (!(time > keys_.front().time)) return keys_.front().value;  // before the start, or NaN
    if (time >= keys_.back().time) return keys_.back().value;

    // First key strictly after time; the segment runs from the key before it.
    const auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    // The two end checks above keep the search result off both the first key and the end, so next
    // and next - 1 are valid.
    const Keyframe& k1 = *next;
    const Keyframe& k0 = *(next - 1);
    const float dt = k1.time - k0.time;
    if (dt <= 0) return k1.value;
    // An infinite tangent makes a step: the earlier value holds until the next key's time.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;

    const float s = (time - k0.time) / dt;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time while s runs from 0 to 1, hence the factor dt. Linear(0, 0, 1,
    // 10) at 0.25 gives 1.40625 + 1.5625 - 0.46875 = 2.5.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

}  // namespace platform
