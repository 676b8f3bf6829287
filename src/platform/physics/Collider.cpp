#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

const ClassInfo& Collider::StaticClass() {
    static const ClassInfo info = ClassBuilder<Collider>("Collider", &Component::StaticClass())
                                      .Computed("isTrigger", [](const Collider& c) { return c.isTrigger(); })
                                      .Computed("inWorld", [](const Collider& c) { return c.inWorld(); })
                                      .Build();
    return info;
}

Collider::~Collider() {
    // The engine always detaches a component before freeing it; this only guards misuse.
    if (proxy_) log::Line("Collider: freed while still in the physics world");
}

void Collider::setIsTrigger(bool trigger) {
    if (isTrigger_ == trigger) return;
    isTrigger_ = trigger;
    if (proxy_) object().engine().physics().colliderTriggerChanged(*this);
}

void Collider::shapeChanged() {
    if (proxy_) object().engine().physics().colliderShapeChanged(*this);
}

void Collider::onActiveChanged(bool activeAndEnabled) {
    PhysicsWorld& world = object().engine().physics();
    if (activeAndEnabled)
        world.addCollider(*this);
    else
        world.removeCollider(*this);
}

void Collider::onDetached() { object().engine().physics().removeCollider(*this); }

Rigidbody* Collider::attachedRigidbody() const {
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

bool Collider::CompareTag(std::string_view tag) const { return object().CompareTag(tag); }

int Collider::layer() const { return object().layer(); }

Bounds Collider::bounds() const {
    const ColliderShape d = shape();
    const Mat4& m = transform().localToWorld();
    const glm::mat3 basis(m);  // rotation and scale
    const Vec3 center(m * Vec4(d.center, 1.f));
    Vec3 scale;
    for (int i = 0; i < 3; ++i) scale[i] = glm::length(basis[i]);
    Vec3 extents(0);
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            const Vec3 half = glm::abs(d.size) * 0.5f;
            for (int i = 0; i < 3; ++i) extents += glm::abs(basis[i]) * half[i];
            break;
        }
        case ColliderShape::Kind::Sphere: {
            extents = Vec3(std::abs(d.radius) * std::max(scale.x, std::max(scale.y, scale.z)));
            break;
        }
        case ColliderShape::Kind::Capsule: {
            const int axis = std::clamp(d.axis, 0, 2);
            float side = 0;
            for (int i = 0; i < 3; ++i)
                if (i != axis) side = std::max(side, scale[i]);
            const float r = std::abs(d.radius) * side;
            const float halfCylinder = std::max(0.f, std::abs(d.height) * scale[axis] * 0.5f - r);
            const Vec3 along = scale[axis] > 0 ? basis[axis] / scale[axis] : Vec3(0);
            extents = glm::abs(along) * halfCylinder + Vec3(r);
            break;
        }
    }
    return Bounds{center, extents * 2.f};
}

}  // namespace platform
