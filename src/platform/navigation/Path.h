#pragma once
// An authored route through world points: a polyline or a Catmull-Rom spline through them,
// open or closed. Positions along it are addressed by distance or by share of its length
// (0 at the first point, 1 at the end; a closed path's end is its first point again).
#include <cstddef>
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

    Vec3 PointAtDistance(float distance) const { return PointAt(Locate(distance)); }
    // Unit direction of travel; (0, 0, 1) on a path without length.
    Vec3 DirectionAtDistance(float distance) const { return DirectionAt(Locate(distance)); }
    Vec3 Evaluate(float share) const { return PointAtDistance(share * length()); }
    Vec3 Direction(float share) const { return DirectionAtDistance(share * length()); }

    // Where a distance falls on the route: the sampled segment holding it and the fraction
    // along that segment. One spot serves both the point and the direction there.
    struct Spot {
        std::size_t segment = 0;
        float fraction = 0;
    };
    // The hint is a segment to try before searching (where a follower was last frame); the
    // answer is the same whatever it is.
    static constexpr std::size_t kNoHint = static_cast<std::size_t>(-1);
    Spot Locate(float distance, std::size_t hint = kNoHint) const;
    Vec3 PointAt(const Spot& spot) const {
        if (samples_.size() < 2) return samples_.empty() ? Vec3(0) : samples_.front();
        const std::size_t i = spot.segment;
        return samples_[i] + (samples_[i + 1] - samples_[i]) * spot.fraction;
    }
    Vec3 DirectionAt(const Spot& spot) const {
        if (samples_.size() < 2 || length() <= 0) return Vec3(0, 0, 1);
        return directions_[spot.segment];
    }
    // To the right of the direction there, level with the ground: SideOf(DirectionAt(spot)).
    Vec3 SideAt(const Spot& spot) const { return sides_.empty() ? SideOf(DirectionAt(spot)) : sides_[spot.segment]; }
    // To the right of a direction of travel under world up; +x when travelling straight up or down.
    static Vec3 SideOf(const Vec3& travel);

    // One sampled segment, for a caller that stays on it for many frames: the spot at a
    // distance d with start <= d < end is {segment, (d - start) / span}, the point there is
    // from + delta * fraction, and direction and side are DirectionAt and SideAt there.
    struct Segment {
        float start = 0, end = 0, span = 0;
        Vec3 from{0}, delta{0}, direction{0, 0, 1}, side{1, 0, 0};
    };
    // For a segment index as Locate gives it. A path of one point or none has no segment: its
    // range is empty and from is its point.
    Segment SegmentOf(std::size_t segment) const;

private:
    void build();

    std::vector<Vec3> points_;
    bool closed_ = false;
    Kind kind_ = Kind::Polyline;
    std::vector<Vec3> samples_;      // the route as a fine polyline
    std::vector<float> cumulative_;  // distance from the start to each sample
    // Direction of travel on each segment, worked out once: repeated samples make segments
    // without length, which take the direction of the next segment that has one (or else of
    // the last one before).
    std::vector<Vec3> directions_;
    std::vector<Vec3> sides_;  // SideOf each of those, for followers held beside the path
};

}  // namespace platform
