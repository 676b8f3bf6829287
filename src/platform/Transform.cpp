#include "platform/Transform.h"

#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld.h"

#include <cmath>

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
    positionDirty_ = true;
    rotationDirty_ = true;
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

Vec3 Transform::position() const {
    if (!dirty_) return Vec3(world_[3]);
    if (positionDirty_) {
        worldPosition_ = computePosition();
        positionDirty_ = false;
    }
    return worldPosition_;
}

namespace {
bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const Quat& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}
}  // namespace

// The translation column of localToWorld(), by the same float operations in the same order, so
// the answer is the same to the bit. In the local matrix the rotation and scale columns only
// add signed zeros to the translation, which turns a -0 into +0 and leaves the rest; a parent's
// matrix then multiplies (local translation, 1) summing its columns left to right, as the
// matrix product does. A pose that is not finite spreads NaNs through the other columns, so
// that case, and any result that is not finite, is read from the full matrix instead.
Vec3 Transform::computePosition() const {
    if (!Finite(localPosition_) || !Finite(localRotation_)) return Vec3(localToWorld()[3]);
    const Vec3 local(localPosition_.x + 0.f, localPosition_.y + 0.f, localPosition_.z + 0.f);
    const SceneObject* parent = owner_.parent();
    if (!parent) return local;
    const Mat4& m = parent->transform().localToWorld();
    Vec3 world;
    for (int i = 0; i < 3; ++i) world[i] = ((m[0][i] * local.x + m[1][i] * local.y) + m[2][i] * local.z) + m[3][i];
    return Finite(world) ? world : Vec3(localToWorld()[3]);
}

Quat Transform::rotation() const {
    const SceneObject* parent = owner_.parent();
    if (!parent) return localRotation_;
    if (rotationDirty_) {
        Quat q = localRotation_;
        for (const SceneObject* p = parent; p; p = p->parent()) q = p->transform().localRotation_ * q;
        worldRotation_ = q;
        rotationDirty_ = false;
    }
    return worldRotation_;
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
