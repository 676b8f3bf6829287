#include "platform/Transform.h"

#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/SceneObject.h"

namespace platform {

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}

void Transform::markDirty() {
    dirty_ = true;
    inverseDirty_ = true;
    ++version_;
    if (movesWatched_ > 0 && !moveReported_) {
        moveReported_ = true;
        owner_.engine().physics().StaticMoved(owner_);
    }
    for (const auto& child : owner_.children()) child->transform().markDirty();
}

std::uint64_t Transform::version() const { return version_; }

const Mat4& Transform::localToWorld() const {
    if (dirty_) {
        Mat4 local = glm::translate(Mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.f), localScale_);
        world_ = owner_.parent() ? owner_.parent()->transform().localToWorld() * local : local;
        dirty_ = false;
    }
    return world_;
}

const Mat4& Transform::worldToLocal() const {
    const Mat4& world = localToWorld();
    if (inverseDirty_) {
        inverseWorld_ = glm::inverse(world);
        inverseDirty_ = false;
    }
    return inverseWorld_;
}

Vec3 Transform::position() const { return Vec3(localToWorld()[3]); }

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (const SceneObject* p = owner_.parent(); p; p = p->parent()) q = p->transform().localRotation_ * q;
    return q;
}

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (const SceneObject* p = owner_.parent(); p; p = p->parent()) s *= p->transform().localScale_;
    return s;
}

void Transform::setPosition(const Vec3& world) {
    if (const SceneObject* p = owner_.parent())
        setLocalPosition(Vec3(p->transform().worldToLocal() * Vec4(world, 1)));
    else
        setLocalPosition(world);
}

void Transform::setRotation(const Quat& world) {
    if (const SceneObject* p = owner_.parent())
        setLocalRotation(glm::inverse(p->transform().rotation()) * world);
    else
        setLocalRotation(world);
}

void Transform::LookAt(const Vec3& worldTarget, const Vec3& worldUp) {
    Vec3 dir = worldTarget - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    Vec3 up = worldUp;
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = Vec3(0, 0, 1);
    // quatLookAt looks down -Z; our forward is +Z.
    setRotation(glm::quatLookAtLH(dir, up));
}

}  // namespace platform
