#pragma once
// A capsule collider: a cylinder with half-sphere caps along one local axis. height is the
// full length, caps included; a height below two radii makes it a sphere.
#include "platform/physics/Collider.h"

namespace platform {

class CapsuleCollider : public Collider {
    PLATFORM_CLASS(CapsuleCollider)
public:
    enum Axis { X = 0, Y = 1, Z = 2 };

    CapsuleCollider() = default;
    CapsuleCollider(const Vec3& center, float radius, float height, Axis axis = Y)
        : center_(center), radius_(radius), height_(height), axis_(axis) {}

    const Vec3& center() const { return center_; }
    float radius() const { return radius_; }
    float height() const { return height_; }
    Axis direction() const { return axis_; }
    void setCenter(const Vec3& center);
    void setRadius(float radius);
    void setHeight(float height);
    void setDirection(Axis axis);

    ColliderShape shape() const override;

private:
    Vec3 center_{0, 0, 0};
    float radius_ = 0.5f;
    float height_ = 2.f;
    Axis axis_ = Y;
};

}  // namespace platform
