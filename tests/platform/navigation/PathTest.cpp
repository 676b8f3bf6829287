/*
 * Checks Path lookups by distance against a slow, simple model and against themselves. Reference
 * rebuilds samples and running lengths from a Path's points, then scans every segment for each
 * query, so it shares no search code with Path. The first test compares points, directions and
 * sides bit for bit; the second checks that the hint given to Locate affects neither segment nor
 * fraction. Closed loops, repeated points and distances off both ends are covered.
 */
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "platform/navigation/Path.h"

using namespace platform;

namespace {

// Compares bytes, so 0 and -0 count as different, and there is no tolerance for rounding.
bool SameBits(const Vec3& a, const Vec3& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The plain reading of a polyline, written out step by step: the segment is the last one that
// starts at or before the distance, and a segment without length borrows the direction of the
// next one that has some, else of the last one before.
struct Reference {
    std::vector<Vec3> samples;
    std::vector<float> cumulative;

    explicit Reference(const Path& path) : samples(path.points()) {
        // A loop gets its closing segment by repeating the first point; with two points or fewer,
        // even a closed path stays open here.
        if (path.closed() && samples.size() > 2) samples.push_back(samples.front());
        float total = 0;
        // Lengths are summed in float, in path order. Another order or a wider type could round
        // differently and break the bitwise comparison.
        cumulative.push_back(0);
        for (std::size_t i = 1; i < samples.size(); ++i)
            cumulative.push_back(total += glm::length(samples[i] - samples[i - 1]));
    }
    // Needs at least two samples, since it reads cumulative[i + 1]. With lengths 0, 0, 3, 3, 3, 7,
    // 7 a distance of 3 passes for k = 0 to 4, so the segment is 4, the one running from 3 to 7,
    // with fraction 0.
    std::size_t segment(float distance, float& fraction) const {
        const float d = std::clamp(distance, 0.f, cumulative.back());
        std::size_t i = 0;
        for (std::size_t k = 0; k + 1 < samples.size(); ++k)
            if (cumulative[k] <= d) i = k;
        const float span = cumulative[i + 1] - cumulative[i];
        fraction = span > 0 ? (d - cumulative[i]) / span : 0.f;
        return i;
    }
    Vec3 point(float distance) const {
        float f;
        const std::size_t i = segment(distance, f);
        return samples[i] + (samples[i + 1] - samples[i]) * f;
    }
    Vec3 direction(float distance) const {
        if (cumulative.back() <= 0) return Vec3(0, 0, 1);
        float f;
        const std::size_t i = segment(distance, f);
        for (std::size_t k = i; k + 1 < samples.size(); ++k)
            if (glm::length(samples[k + 1] - samples[k]) > 1e-6f) return glm::normalize(samples[k + 1] - samples[k]);
        // Counts down from i itself to 0; testing before the decrement ends the loop without
        // wrapping the unsigned index.
        for (std::size_t k = i + 1; k-- > 0;)
            if (glm::length(samples[k + 1] - samples[k]) > 1e-6f) return glm::normalize(samples[k + 1] - samples[k]);
        return Vec3(0, 0, 1);
    }
};

TEST(Path, PointsAndDirectionsMatchTheStepByStepReadingAtEverySampleAndBetween) {
    const std::vector<Path> paths = {
        Path({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true),
        // Repeated points at the start, in the middle and at the end: segments of no length.
        Path({{0, 0, 0}, {0, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 4}, {3, 0, 4}}, false),
        Path({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}, false),
        Path({{5, 0, 5}, {5, 0, 6}}, false),
        Path({{0.1f, 0, 0.3f}, {7.7f, 1, -2.2f}, {-3.3f, 0, 9.9f}, {0.1f, 0, 0.3f}}, true),
    };
    for (std::size_t p = 0; p < paths.size(); ++p) {
        const Path& path = paths[p];
        const Reference reference(path);
        std::vector<float> distances = {-5.f, 0.f, path.length(), path.length() + 1};
        for (std::size_t i = 0; i + 1 < reference.cumulative.size(); ++i) {
            distances.push_back(reference.cumulative[i]);  // exactly on a sample: a tie
            distances.push_back((reference.cumulative[i] + reference.cumulative[i + 1]) * 0.5f);
            // The largest float below the sample must still fall before it, where a rounding slip
            // would show.
            distances.push_back(std::nextafter(reference.cumulative[i + 1], 0.f));
        }
        for (float d : distances) {
            EXPECT_TRUE(SameBits(path.PointAtDistance(d), reference.point(d))) << "path " << p << " at " << d;
            EXPECT_TRUE(SameBits(path.DirectionAtDistance(d), reference.direction(d))) << "path " << p << " at " << d;
            // Right of travel under world up, as a follower holding a sideways offset needs it.
            const Vec3 right = glm::cross(Vec3(0, 1, 0), reference.direction(d));
            // Travel along +Z gives +X. Straight up or down the cross product vanishes, so +X
            // stands in.
            const Vec3 side = glm::length(right) > 1e-6f ? glm::normalize(right) : Vec3(1, 0, 0);
            EXPECT_TRUE(SameBits(path.SideAt(path.Locate(d)), side)) << "path " << p << " at " << d;
        }
    }
}

TEST(Path, AHintNeverChangesWhereADistanceFalls) {
    const std::vector<Path> paths = {
        Path({{0, 0, 0}, {0, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 4}}, false),
        Path({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true, Path::Kind::CatmullRom),
        Path({{4, 0, 4}}, false),
    };
    for (const Path& path : paths) {
        const float length = path.length();
        // Steps run from slightly before the start to slightly past the end, 82/80 of the length;
        // step 83 stands for NaN.
        for (int step = -2; step <= 83; ++step) {
            const float d = step == 83 ? std::numeric_limits<float>::quiet_NaN()
                                       : length * static_cast<float>(step) / 80.f;
            const Path::Spot searched = path.Locate(d);
            // Right, neighbouring and far too large hints are all tried. For segment 0,
            // subtracting 1 wraps to the largest size_t, which is one more out-of-range hint.
            for (std::size_t hint : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{3}, searched.segment,
                                     searched.segment + 1, searched.segment - 1, std::size_t{1000}, Path::kNoHint}) {
                const Path::Spot hinted = path.Locate(d, hint);
                EXPECT_EQ(hinted.segment, searched.segment) << "at " << d << " hint " << hint;
                // Compared as bytes because a NaN fraction would never equal itself.
                EXPECT_EQ(std::memcmp(&hinted.fraction, &searched.fraction, sizeof(float)), 0) << "at " << d;
            }
        }
    }
}

}  // namespace
