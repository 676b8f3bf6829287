#include "platform/navigation/Path.h"

#include <algorithm>

namespace platform {

namespace {
constexpr int kSamplesPerSpan = 16;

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
        if (closed_ && n > 2) samples_.push_back(points_.front());
    } else {
        const std::size_t spans = closed_ ? n : n - 1;
        auto at = [&](long i) -> const Vec3& {
            if (closed_) return points_[static_cast<std::size_t>(((i % long(n)) + long(n)) % long(n))];
            return points_[static_cast<std::size_t>(std::clamp(i, 0L, long(n) - 1))];
        };
        for (std::size_t s = 0; s < spans; ++s) {
            const long i = static_cast<long>(s);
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
}

std::size_t Path::locate(float distance, float& fraction) const {
    fraction = 0;
    if (samples_.size() < 2) return 0;
    const float d = std::clamp(distance, 0.f, length());
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    std::size_t i = it == cumulative_.begin() ? 0 : static_cast<std::size_t>(it - cumulative_.begin()) - 1;
    i = std::min(i, samples_.size() - 2);
    const float span = cumulative_[i + 1] - cumulative_[i];
    fraction = span > 0 ? (d - cumulative_[i]) / span : 0.f;
    return i;
}

Vec3 Path::PointAtDistance(float distance) const {
    if (samples_.empty()) return Vec3(0);
    if (samples_.size() == 1) return samples_.front();
    float f;
    const std::size_t i = locate(distance, f);
    return samples_[i] + (samples_[i + 1] - samples_[i]) * f;
}

Vec3 Path::DirectionAtDistance(float distance) const {
    if (samples_.size() < 2 || length() <= 0) return Vec3(0, 0, 1);
    float f;
    std::size_t i = locate(distance, f);
    // Skip repeated points so that the direction is always defined.
    for (std::size_t k = i; k + 1 < samples_.size(); ++k) {
        const Vec3 d = samples_[k + 1] - samples_[k];
        if (glm::length(d) > 1e-6f) return glm::normalize(d);
    }
    for (std::size_t k = i + 1; k-- > 0;) {
        const Vec3 d = samples_[k + 1] - samples_[k];
        if (glm::length(d) > 1e-6f) return glm::normalize(d);
    }
    return Vec3(0, 0, 1);
}

}  // namespace platform
