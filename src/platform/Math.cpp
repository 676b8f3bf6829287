/*
 * Converts between Euler angles in degrees and quaternions; angles come back within 0 to 360, so
 * -30 returns as 330.
 */
#include "platform/Math.h"

#include <glm/gtc/matrix_transform.hpp>

namespace platform {

Quat EulerDegrees(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat qx = glm::angleAxis(r.x, Vec3(1, 0, 0));
    const Quat qy = glm::angleAxis(r.y, Vec3(0, 1, 0));
    const Quat qz = glm::angleAxis(r.z, Vec3(0, 0, 1));
    return qy * qx * qz;
}

Vec3 ToEulerDegrees(const Quat& q) {
    // Inverse of EulerDegrees for the Y-X-Z order.
    const glm::mat3 m = glm::mat3_cast(q);
    float x = std::asin(glm::clamp(-m[2][1], -1.f, 1.f));
    float y, z;
    // Near x = 90 or 270 the Y and Z turns share an axis, so Z becomes 0: (90, 50, 20) returns as
    // (90, 30, 0).
    if (std::abs(m[2][1]) < 0.9999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    Vec3 deg = glm::degrees(Vec3(x, y, z));
    for (int i = 0; i < 3; ++i)
        if (deg[i] < 0) deg[i] += 360.f;
    return deg;
}

}  // namespace platform
