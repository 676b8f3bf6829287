/*
 * Bridges the component's settings and motion to a Bullet body that exists only while the
 * component is registered with the physics world. A non-null proxy_ marks that period: getters
 * then read the Bullet body, and otherwise they fall back on the stored velocities and the
 * object's transform. Setters write the component's own copy first and pass the change on if there
 * is a body. Activation and detachment decide when the world adds or removes it.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/physics/BulletProxies.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

using detail::FromBt;
using detail::ToBt;

const ClassInfo& Rigidbody::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<Rigidbody>("Rigidbody", &Component::StaticClass())
            .Field("mass", &Rigidbody::mass_)
            .Field("useGravity", &Rigidbody::useGravity_)
            .Field("isKinematic", &Rigidbody::isKinematic_)
            .Field("drag", &Rigidbody::drag_)
            .Field("angularDrag", &Rigidbody::angularDrag_)
            .Field("constraints", &Rigidbody::constraints_)
            .Computed("velocity", [](const Rigidbody& r) { return r.velocity(); })
            .Computed("angularVelocity", [](const Rigidbody& r) { return r.angularVelocity(); })
            .Computed("position", [](const Rigidbody& r) { return r.position(); })
            .Build();
    return info;
}

// Only reports: the world owns the proxy, so it is not deleted here. Removal has to come earlier,
// through onActiveChanged(false) or onDetached.
Rigidbody::~Rigidbody() {
    if (proxy_) log::Line("Rigidbody: freed while still in the physics world");
}

void Rigidbody::onActiveChanged(bool activeAndEnabled) {
    PhysicsWorld& world = object().engine().physics();
    if (activeAndEnabled)
        world.addBody(*this);
    else
        world.removeBody(*this);
}

void Rigidbody::onDetached() { object().engine().physics().removeBody(*this); }

// Without a proxy there is nothing to update and the fields simply keep their new values.
void Rigidbody::applySettings() {
    if (proxy_) object().engine().physics().bodySettingsChanged(*this);
}

Vec3 Rigidbody::velocity() const { return proxy_ ? FromBt(proxy_->body->getLinearVelocity()) : velocity_; }

void Rigidbody::setVelocity(const Vec3& v) {
    velocity_ = v;
    if (proxy_ && !isKinematic_) {
        proxy_->body->setLinearVelocity(ToBt(v));
        // Bullet skips sleeping bodies when it steps, and setting a velocity does not wake one.
        proxy_->body->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return proxy_ ? FromBt(proxy_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    angularVelocity_ = w;
    if (proxy_ && !isKinematic_) {
        proxy_->body->setAngularVelocity(ToBt(w));
        proxy_->body->activate(true);
    }
}

Vec3 Rigidbody::position() const {
    return proxy_ ? FromBt(proxy_->body->getWorldTransform().getOrigin()) : transform().position();
}

void Rigidbody::setPosition(const Vec3& p) {
    transform().setPosition(p);
    if (!proxy_) return;
    btTransform pose = proxy_->body->getWorldTransform();
    // Reads the position back from the transform, so the body gets exactly what the transform
    // holds.
    pose.setOrigin(ToBt(transform().position()));
    proxy_->body->setWorldTransform(pose);
    // Bullet derives the pose for motion states from this second transform; left alone, it would
    // still describe the old place.
    proxy_->body->setInterpolationWorldTransform(pose);
    // Read after the transform write, so it names the version that body and transform now share.
    proxy_->writtenVersion = transform().version();
    proxy_->body->activate(true);
}

Quat Rigidbody::rotation() const {
    return proxy_ ? FromBt(proxy_->body->getWorldTransform().getRotation()) : transform().rotation();
}

void Rigidbody::setRotation(const Quat& q) {
    transform().setRotation(q);
    if (!proxy_) return;
    // Starts from the body's current pose so that its origin survives the change of rotation.
    btTransform pose = proxy_->body->getWorldTransform();
    pose.setRotation(ToBt(transform().rotation()));
    proxy_->body->setWorldTransform(pose);
    proxy_->body->setInterpolationWorldTransform(pose);
    proxy_->writtenVersion = transform().version();
    proxy_->body->activate(true);
}

void Rigidbody::setMass(float mass) {
    // The floor keeps the divisions by mass_ in AddForce finite: a mass of 0 becomes 0.001.
    mass_ = std::max(mass, 1e-3f);
    applySettings();
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    applySettings();
}

void Rigidbody::setIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    // Cleared before the settings are applied, so no speed from the dynamic phase stays in the
    // stored copies.
    if (on) velocity_ = angularVelocity_ = Vec3(0);
    applySettings();
}

void Rigidbody::setDrag(float drag) {
    drag_ = std::max(0.f, drag);
    applySettings();
}

void Rigidbody::setAngularDrag(float drag) {
    angularDrag_ = std::max(0.f, drag);
    applySettings();
}

void Rigidbody::setConstraints(unsigned flags) {
    // Drops bits outside the six axis flags, which together make 126; an input of 129 therefore
    // becomes 0.
    constraints_ = flags & FreezeAll;
    applySettings();
}

namespace {
// Zeroes each axis whose flag is set: (3, 4, 5) with only the x flag gives (0, 4, 5).
Vec3 Masked(const Vec3& v, unsigned constraints, unsigned xFlag, unsigned yFlag, unsigned zFlag) {
    return {constraints & xFlag ? 0.f : v.x, constraints & yFlag ? 0.f : v.y, constraints & zFlag ? 0.f : v.z};
}
}  // namespace

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (isKinematic_) return;
    const Vec3 f = Masked(force, constraints_, FreezePositionX, FreezePositionY, FreezePositionZ);
    if (!proxy_) {
        // Out of the world only the instant modes mean anything.
        if (mode == ForceMode::Impulse) velocity_ += f / mass_;
        if (mode == ForceMode::VelocityChange) velocity_ += f;
        return;
    }
    // Bullet gathers forces until its next step and divides them by mass, so Acceleration
    // multiplies by mass first: 3 on a mass of 2 is applied as a force of 6. The instant modes
    // change the velocity directly, so velocity() shows them right away; an impulse of 10 on that
    // mass adds 5.
    btRigidBody& body = *proxy_->body;
    switch (mode) {
        case ForceMode::Force: body.applyCentralForce(ToBt(f)); break;
        case ForceMode::Acceleration: body.applyCentralForce(ToBt(f * mass_)); break;
        case ForceMode::Impulse: body.setLinearVelocity(body.getLinearVelocity() + ToBt(f / mass_)); break;
        case ForceMode::VelocityChange: body.setLinearVelocity(body.getLinearVelocity() + ToBt(f)); break;
    }
    body.activate(true);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (isKinematic_) return;
    const Vec3 t = Masked(torque, constraints_, FreezeRotationX, FreezeRotationY, FreezeRotationZ);
    if (!proxy_) {
        // Only a velocity change can be kept without a body, since the other modes depend on the
        // inertia held by Bullet.
        if (mode == ForceMode::VelocityChange) angularVelocity_ += t;
        return;
    }
    btRigidBody& body = *proxy_->body;
    switch (mode) {
        case ForceMode::Force: body.applyTorque(ToBt(t)); break;
        // Inverting the inverse tensor gives the world-space inertia, which turns an angular
        // acceleration into the torque that produces it.
        case ForceMode::Acceleration: body.applyTorque(body.getInvInertiaTensorWorld().inverse() * ToBt(t)); break;
        case ForceMode::Impulse: body.applyTorqueImpulse(ToBt(t)); break;
        case ForceMode::VelocityChange: body.setAngularVelocity(body.getAngularVelocity() + ToBt(t)); break;
    }
    body.activate(true);
}

// Kinematic and unregistered bodies never count as sleeping.
bool Rigidbody::IsSleeping() const { return proxy_ && !isKinematic_ && !proxy_->body->isActive(); }

void Rigidbody::WakeUp() {
    if (proxy_) proxy_->body->activate(true);
}

}  // namespace platform
