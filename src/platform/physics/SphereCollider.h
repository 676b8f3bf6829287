#pragma once
// A sphere collider. A non-uniform scale uses its largest axis, as engines do.
#include "platform/physics/Collider.h"

namespace platform {

class SphereCollider : public Collider {
    PLATFORM_CLASS(SphereCollider)
public:
    SphereCollider() = default;
    SphereCollider(const Vec3& center, float radius) : center_(center), radius_(radius) {}

    const Vec3& center() const { return center_; }
    float radius() const { return radius_; }
    void setCenter(const Vec3& center);
    void setRadius(float radius);

    ColliderShape shape() const override;

private:
    Vec3 center_{0, 0, 0};
    float radius_ = 0.5f;
};

}  // namespace platform
