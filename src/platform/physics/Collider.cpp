/*
 * Ties a collider's life to the physics world and works out its world-space size. Activation
 * registers it, and deactivation or detaching takes it out. In between, proxy_ is set, and only
 * then are trigger and shape changes passed on. ScaleColliderShape turns an authored shape and a
 * world scale into final sizes, which bounds() then turns into a world-aligned box.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/physics/BulletProxies.h"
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
    // The walk starts at the collider's own object, so a body there wins over one on a parent.
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

bool Collider::staticInWorld() const { return proxy_ && !proxy_->moving; }

bool Collider::CompareTag(std::string_view tag) const { return object().CompareTag(tag); }

int Collider::layer() const { return object().layer(); }

ScaledColliderShape ScaleColliderShape(const ColliderShape& d, const Vec3& scale) {
    constexpr float kMin = ScaledColliderShape::kMinExtent;
    ScaledColliderShape out;
    switch (d.kind) {
        // The absolute value lets a negative authored size count as its positive twin. Size 2
        // under scale 3 gives half size 3, and a flat side of 0 becomes kMinExtent.
        case ColliderShape::Kind::Box: out.halfSize = glm::max(glm::abs(d.size) * 0.5f * scale, Vec3(kMin)); break;
        case ColliderShape::Kind::Sphere:
            // A sphere stays round under uneven scale by taking the largest axis: radius 0.5 under
            // (1, 2, 3) becomes 1.5.
            out.radius = std::max(std::abs(d.radius) * std::max(scale.x, std::max(scale.y, scale.z)), kMin);
            break;
        case ColliderShape::Kind::Capsule: {
            out.axis = std::clamp(d.axis, 0, 2);
            float side = 0;
            // The radius follows the larger of the two scales across the axis; the scale along the
            // axis affects only the length.
            for (int i = 0; i < 3; ++i)
                if (i != out.axis) side = std::max(side, scale[i]);
            out.radius = std::max(std::abs(d.radius) * side, kMin);
            // The caps come off the scaled half height. Radius 0.5 and height 2 along y under
            // scale (2, 3, 1) give radius 1 and 3 - 1 = 2 for the half cylinder.
            out.halfCylinder = std::max(0.f, std::abs(d.height) * scale[out.axis] * 0.5f - out.radius);
            break;
        }
    }
    return out;
}

Bounds Collider::bounds() const {
    const ColliderShape d = shape();
    const Mat4& m = transform().localToWorld();
    const glm::mat3 basis(m);  // rotation and scale
    // With w = 1 the translation applies too, so the local centre lands at its world position.
    const Vec3 center(m * Vec4(d.center, 1.f));
    Vec3 scale;
    Vec3 unit[3];
    for (int i = 0; i < 3; ++i) {
        scale[i] = glm::length(basis[i]);
        // A flattened axis keeps its own direction, as the physics world's shape does.
        unit[i] = scale[i] > 1e-12f ? basis[i] / scale[i] : Vec3(i == 0, i == 1, i == 2);
    }
    const ScaledColliderShape sized = ScaleColliderShape(d, scale);
    Vec3 extents(0);
    switch (d.kind) {
        case ColliderShape::Kind::Box:
            // Each turned half edge adds its reach along every world axis. A unit cube turned 45
            // degrees about y reaches 0.354 + 0.354 = 0.707 along x, and still 0.5 along y.
            for (int i = 0; i < 3; ++i) extents += glm::abs(unit[i]) * sized.halfSize[i];
            break;
        case ColliderShape::Kind::Sphere: extents = Vec3(sized.radius); break;
        case ColliderShape::Kind::Capsule:
            // Only the line between the cap centres depends on rotation; the caps add the same
            // radius in every direction.
            extents = glm::abs(unit[sized.axis]) * sized.halfCylinder + Vec3(sized.radius);
            break;
    }
    return Bounds{center, extents * 2.f};
}

}  // namespace platform
