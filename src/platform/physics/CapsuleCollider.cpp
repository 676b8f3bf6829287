/*
 * Holds a capsule's centre, radius, full height and axis, and copies them unscaled into a
 * ColliderShape on request. Each setter stores its value first and then reports the change, so a
 * registered collider's new shape is already readable.
 */
#include "platform/physics/CapsuleCollider.h"

#include "platform/ClassInfo.h"

namespace platform {

const ClassInfo& CapsuleCollider::StaticClass() {
    static const ClassInfo info = ClassBuilder<CapsuleCollider>("CapsuleCollider", &Collider::StaticClass())
                                      .Field("center", &CapsuleCollider::center_)
                                      .Field("radius", &CapsuleCollider::radius_)
                                      .Field("height", &CapsuleCollider::height_)
                                      .Field("direction", &CapsuleCollider::axis_)
                                      .Build();
    return info;
}

void CapsuleCollider::setCenter(const Vec3& center) {
    center_ = center;
    shapeChanged();
}

void CapsuleCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CapsuleCollider::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

void CapsuleCollider::setDirection(Axis axis) {
    axis_ = axis;
    shapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.center = center_;
    s.radius = radius_;
    // Passed on as authored, even below two radii: ScaleColliderShape sorts that out. At unit
    // scale, height 0.8 with radius 0.5 gives 0.4 - 0.5, clamped to a cylinder of 0.
    s.height = height_;
    s.axis = axis_;
    return s;
}

}  // namespace platform
