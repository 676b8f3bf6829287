#pragma once
// An authored curve: keyframes of (time, value) joined by cubic Hermite segments, the way
// an engine's animation curve is evaluated. Used for hand-shaped easing (growth pops, shrink
// curves) and anywhere content data carries a curve.
//
// Before the first key and after the last one the curve holds the end value. An infinite
// tangent makes its segment a step that holds the left key's value.
#include <initializer_list>
#include <vector>

namespace platform {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at this key
    float outTangent = 0;  // slope leaving this key
};

class AnimationCurve {
public:
    enum class Interpolation {
        Linear,  // straight lines between the points
        Smooth,  // slopes averaged from the neighbours, flat at both ends
    };

    AnimationCurve() = default;
    // Keys are sorted by time; keys with equal times keep their given order.
    explicit AnimationCurve(std::vector<Keyframe> keys);
    AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

    // A curve through (time, value) points with tangents worked out for the interpolation.
    struct Point {
        float time = 0;
        float value = 0;
    };
    static AnimationCurve Through(const std::vector<Point>& points, Interpolation interpolation);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    // An S-shaped curve from (t0, v0) to (t1, v1), flat at both ends.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }

private:
    std::vector<Keyframe> keys_;
};

}  // namespace platform
