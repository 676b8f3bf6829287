/*
 * Holds a sphere's center and radius, reports each change through shapeChanged() and describes the
 * sphere on request as a ColliderShape.
 */
#include "platform/physics/SphereCollider.h"

#include "platform/ClassInfo.h"

namespace platform {

const ClassInfo& SphereCollider::StaticClass() {
    static const ClassInfo info = ClassBuilder<SphereCollider>("SphereCollider", &Collider::StaticClass())
                                      .Field("center", &SphereCollider::center_)
                                      .Field("radius", &SphereCollider::radius_)
                                      .Build();
    return info;
}

void SphereCollider::setCenter(const Vec3& center) {
    center_ = center;
    // Called after the field is written, so a shape() query made from it sees the new value.
    shapeChanged();
}

void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

ColliderShape SphereCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.center = center_;
    s.radius = radius_;
    return s;
}

}  // namespace platform
