#pragma once
// An authored route through world points: a polyline or a Catmull-Rom spline through them,
// open or closed. Positions along it are addressed by distance or by share of its length
// (0 at the first point, 1 at the end; a closed path's end is its first point again).
#include <vector>

#include "platform/Math.h"

namespace platform {

class Path {
public:
    enum class Kind { Polyline, CatmullRom };

    Path() = default;
    Path(std::vector<Vec3> points, bool closed, Kind kind = Kind::Polyline);

    const std::vector<Vec3>& points() const { return points_; }
    bool closed() const { return closed_; }
    Kind kind() const { return kind_; }
    float length() const { return cumulative_.empty() ? 0.f : cumulative_.back(); }

    Vec3 PointAtDistance(float distance) const;
    // Unit direction of travel; (0, 0, 1) on a path without length.
    Vec3 DirectionAtDistance(float distance) const;
    Vec3 Evaluate(float share) const { return PointAtDistance(share * length()); }
    Vec3 Direction(float share) const { return DirectionAtDistance(share * length()); }

private:
    void build();
    // Index of the sampled segment holding the distance, and the fraction along it.
    std::size_t locate(float distance, float& fraction) const;

    std::vector<Vec3> points_;
    bool closed_ = false;
    Kind kind_ = Kind::Polyline;
    std::vector<Vec3> samples_;      // the route as a fine polyline
    std::vector<float> cumulative_;  // distance from the start to each sample
};

}  // namespace platform
