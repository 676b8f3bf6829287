/*
 * Turns the authored points into a fine polyline once, at construction, and answers queries from
 * tables kept beside it. build fills the samples, the running distance to each, and a direction
 * and side for each segment between neighbours, so there is one segment fewer than samples. Locate
 * maps a distance to a segment and a fraction, and that segment indexes the same tables in
 * SegmentOf and the inline getters. With fewer than two samples there are no segments, and each
 * query answers that case separately.
 */
#include "platform/navigation/Path.h"

#include <algorithm>

namespace platform {

namespace {
constexpr int kSamplesPerSpan = 16;

// The curve between p1 and p2: t = 0 gives 0.5 * 2 * p1 = p1 and t = 1 gives p2, so neighbouring
// spans meet at the authored points while p0 and p3 only bend it.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float t2 = t * t, t3 = t2 * t;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}
}  // namespace

Path::Path(std::vector<Vec3> points, bool closed, Kind kind)
    : points_(std::move(points)), closed_(closed), kind_(kind) {
    build();
}

void Path::build() {
    samples_.clear();
    cumulative_.clear();
    const std::size_t n = points_.size();
    if (n == 0) return;
    if (n == 1 || kind_ == Kind::Polyline) {
        samples_ = points_;
        // A closed polyline of two points stays a single stretch; from three on, the repeated
        // first point gives the closing edge its own segment and length.
        if (closed_ && n > 2) samples_.push_back(points_.front());
    } else {
        const std::size_t spans = closed_ ? n : n - 1;
        auto at = [&](long i) -> const Vec3& {
            // The remainder keeps the sign of i, so with 4 points i = -1 becomes (-1 + 4) % 4 = 3.
            // An open path instead repeats its end point as the missing neighbour.
            if (closed_) return points_[static_cast<std::size_t>(((i % long(n)) + long(n)) % long(n))];
            return points_[static_cast<std::size_t>(std::clamp(i, 0L, long(n) - 1))];
        };
        for (std::size_t s = 0; s < spans; ++s) {
            const long i = static_cast<long>(s);
            // Stops at t = 15/16 because t = 1 is the next span's first sample. The sample added
            // after the loop ends the route: four closed points give 4 * 16 + 1 = 65.
            for (int k = 0; k < kSamplesPerSpan; ++k)
                samples_.push_back(CatmullRom(at(i - 1), at(i), at(i + 1), at(i + 2), float(k) / kSamplesPerSpan));
        }
        samples_.push_back(closed_ ? points_.front() : points_.back());
    }
    cumulative_.reserve(samples_.size());
    float total = 0;
    cumulative_.push_back(0);
    for (std::size_t i = 1; i < samples_.size(); ++i) {
        total += glm::length(samples_[i] - samples_[i - 1]);
        cumulative_.push_back(total);
    }

    directions_.clear();
    sides_.clear();
    if (samples_.size() < 2) return;
    const std::size_t segments = samples_.size() - 1;
    // A segment without length looks forward first, then back, for one that has some.
    std::vector<char> defined(segments, 0);
    directions_.assign(segments, Vec3(0, 0, 1));
    for (std::size_t k = 0; k < segments; ++k) {
        const Vec3 d = samples_[k + 1] - samples_[k];
        if (glm::length(d) > 1e-6f) {
            directions_[k] = glm::normalize(d);
            defined[k] = 1;
        }
    }
    std::vector<Vec3> ahead(segments, Vec3(0, 0, 1));
    std::vector<char> found(segments, 0);
    // Runs from the end so that a segment without length can copy what the one after it already
    // found. Trailing ones stay unfound and take behind in the loop below, which is still +z if no
    // segment has length.
    for (std::size_t k = segments; k-- > 0;) {
        if (defined[k]) {
            ahead[k] = directions_[k];
            found[k] = 1;
        } else if (k + 1 < segments && found[k + 1]) {
            ahead[k] = ahead[k + 1];
            found[k] = 1;
        }
    }
    Vec3 behind(0, 0, 1);
    for (std::size_t k = 0; k < segments; ++k) {
        if (defined[k]) behind = directions_[k];
        directions_[k] = found[k] ? ahead[k] : behind;
    }
    sides_.resize(segments);
    for (std::size_t k = 0; k < segments; ++k) sides_[k] = SideOf(directions_[k]);
}

Path::Spot Path::Locate(float distance, std::size_t hint) const {
    Spot spot;
    if (samples_.size() < 2) return spot;
    const float d = std::clamp(distance, 0.f, length());
    const std::size_t last = samples_.size() - 2;
    // The segment is the last one starting at or before d: the hint or the one after it when
    // d lies inside them, which is what the search would find too, repeated samples included.
    std::size_t i;
    // kNoHint fails both range tests before cumulative_ is read, and hint < last keeps hint + 2
    // inside the table.
    if (hint <= last && cumulative_[hint] <= d && d < cumulative_[hint + 1]) {
        i = hint;
    } else if (hint < last && cumulative_[hint + 1] <= d && d < cumulative_[hint + 2]) {
        i = hint + 1;
    } else {
        // With distances 0, 4, 4, 10 and d = 4, the first larger entry is index 3, so i = 2 and
        // the segment without length is passed over.
        auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
        i = it == cumulative_.begin() ? 0 : static_cast<std::size_t>(it - cumulative_.begin()) - 1;
        // At d == length the search gives the final sample, which starts no segment.
        i = std::min(i, last);
    }
    const float span = cumulative_[i + 1] - cumulative_[i];
    spot.segment = i;
    spot.fraction = span > 0 ? (d - cumulative_[i]) / span : 0.f;
    return spot;
}

Path::Segment Path::SegmentOf(std::size_t i) const {
    Segment s;
    Spot spot;
    spot.segment = i;
    if (samples_.size() < 2) {
        // No segment to stand on: a range nothing falls in, and the one point there is.
        s.from = PointAt(spot);
        s.direction = DirectionAt(spot);
        s.side = SideAt(spot);
        return s;
    }
    s.start = cumulative_[i];
    s.end = cumulative_[i + 1];
    s.span = s.end - s.start;
    s.from = samples_[i];
    s.delta = samples_[i + 1] - samples_[i];
    s.direction = DirectionAt(spot);
    s.side = SideAt(spot);
    return s;
}

Vec3 Path::SideOf(const Vec3& travel) {
    // Travel along +z gives +x. Straight up or down the cross product vanishes and could not be
    // normalized.
    const Vec3 right = glm::cross(Vec3(0, 1, 0), travel);
    return glm::length(right) > 1e-6f ? glm::normalize(right) : Vec3(1, 0, 0);
}

}  // namespace platform
