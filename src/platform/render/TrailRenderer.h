#pragma once
// A ribbon left behind a moving object. It records its object's world positions after each
// frame's updates while emitting; points older than `time` seconds drop off the end, and the
// width and colour run from start (newest) to end (oldest).
#include <cstddef>
#include <deque>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/ActiveList.h"

namespace platform {

struct TrailPoint {
    Vec3 position{0, 0, 0};
    double time = 0;  // scaled engine time when recorded
};

class TrailRenderer : public Behaviour {
    PLATFORM_CLASS(TrailRenderer)
public:
    ~TrailRenderer() override;

    bool emitting = true;
    float time = 0.6f;
    float startWidth = 0.5f;
    float endWidth = 0.f;
    Color startColor = Color::White();
    Color endColor = Color(1, 1, 1, 0);
    float minVertexDistance = 0.15f;
    // Lies flat on the ground (a goo smear) instead of turning to face the camera.
    bool alignToGround = true;

    void Clear() { points_.clear(); }
    const std::deque<TrailPoint>& points() const { return points_; }
    // Width and colour at a share of the trail's length, 0 newest, 1 oldest.
    float WidthAt(float t) const { return startWidth + (endWidth - startWidth) * t; }
    Color ColorAt(float t) const { return Lerp(startColor, endColor, t); }
    // Age of a point now, in seconds.
    float AgeOf(const TrailPoint& p) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    // Records the position at the given time and drops expired points.
    void Record(const Vec3& position, double now);


private:
    template <class>
    friend class ActiveList;
    std::deque<TrailPoint> points_;
    double now_ = 0;
    std::size_t activeSlot_ = ActiveList<TrailRenderer>::npos;
};

}  // namespace platform
