/*
 * Keeps a Bullet rigid body in step with each Rigidbody component. addBody creates the body and
 * removeBody frees it, and both make the colliders below the object rejoin. syncBodiesBefore
 * carries transforms into Bullet, and writeBackBodies carries simulated poses back out. The two
 * share writtenVersion, which tells a move by game code from a pose the simulation wrote.
 */
#include "platform/physics/PhysicsWorldInternal.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Visits the object's own colliders before its children's, depth first. Sizes are read again on
// each turn of the loop.
template <class F>
void ForEachColliderInTree(SceneObject& object, F&& f) {
    for (std::size_t i = 0; i < object.components().size(); ++i)
        if (auto* c = dynamic_cast<Collider*>(object.components()[i].get())) f(*c);
    for (std::size_t i = 0; i < object.children().size(); ++i) ForEachColliderInTree(*object.children()[i], f);
}

}  // namespace

void PhysicsWorld::Impl::applyBodySettings(BodyProxy& b) {
    Rigidbody& rb = *b.owner;
    btRigidBody& body = *b.body;
    const bool inWorld = body.getBroadphaseHandle() != nullptr;
    // The body leaves the world while its settings change and is added again at the end, so that
    // its pairs are made afresh with the current group and mask. A body that was outside stays
    // outside.
    if (inWorld) world.removeRigidBody(&body);
    if (rb.isKinematic_) {
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        // Bullet treats mass 0 as immovable, so a dynamic body keeps at least 0.001. The inertia
        // comes from the current shape, which must therefore be set before this runs.
        const float mass = std::max(rb.mass_, 1e-3f);
        body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
    }
    // setMassProps marks a body of mass 0 as static. That flag is cleared so that a kinematic body
    // carries only the kinematic one.
    int flags = body.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (rb.isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    if (rb.useGravity_) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world.getGravity());
    } else {
        // The flag is needed besides the zero gravity: without it, Bullet would give the body the
        // world's gravity again when it is added.
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // Drag as a per-second decay: v shrinks by exp(-drag * t).
    body.setDamping(1.f - std::exp(-std::max(0.f, rb.drag_)), 1.f - std::exp(-std::max(0.f, rb.angularDrag_)));
    // A set bit turns into factor 0, which blocks motion on that axis; a clear bit gives 1.
    const unsigned k = rb.constraints_;
    body.setLinearFactor(
        btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1, k & FreezePositionZ ? 0 : 1));
    body.setAngularFactor(
        btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1, k & FreezeRotationZ ? 0 : 1));
    if (rb.isKinematic_) {
        body.setLinearVelocity(btVector3(0, 0, 0));
        body.setAngularVelocity(btVector3(0, 0, 0));
        body.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // Forced, because an ordinary state change does not lead out of DISABLE_DEACTIVATION,
        // which a formerly kinematic body still has.
        body.forceActivationState(ACTIVE_TAG);
        body.activate(true);
    }
    if (inWorld) world.addRigidBody(&body, BodyGroup(b), b.solid ? MaskFor(kBody) : 0);
}

void PhysicsWorld::Impl::setBodyPose(BodyProxy& b) {
    const Transform& t = b.owner->transform();
    const btTransform pose(ToBt(t.rotation()), ToBt(t.position()));
    b.body->setWorldTransform(pose);
    // Bullet derives a kinematic body's velocity from the difference between these two transforms.
    // Setting both alike makes this a jump without speed.
    b.body->setInterpolationWorldTransform(pose);
    b.writtenVersion = t.version();
}

void PhysicsWorld::Impl::rebuildBody(BodyProxy& b) {
    for (ColliderProxy* part : b.parts) part->body = nullptr;
    b.parts.clear();
    auto compound = std::make_unique<btCompoundShape>(false);
    SceneObject& object = b.owner->object();
    for (const auto& comp : object.components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        // Colliders outside the world have no proxy and so no shape to add, and triggers must not
        // block. Colliders on child objects are not gathered here.
        if (!c || !c->proxy_ || c->isTrigger()) continue;
        ColliderProxy* part = c->proxy_;
        // The body's pose carries no scale, so it goes into the offset: centre (0, 1, 0) under
        // scale (1, 2, 1) sits at (0, 2, 0).
        const btTransform local(btQuaternion::getIdentity(), ToBt(part->applied.center * part->appliedScale));
        compound->addChildShape(local, part->shape.get());
        part->body = &b;
        b.parts.push_back(part);
    }
    b.solid = !b.parts.empty();
    // Bullet needs some shape on a body, so one without solid parts gets the small placeholder
    // and, with mask 0, meets nothing.
    if (!b.solid) compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
    btRigidBody& body = *b.body;
    if (body.getBroadphaseHandle()) world.removeRigidBody(&body);
    body.setCollisionShape(compound.get());
    // The old compound now sits in the local variable and is freed on return, when the body no
    // longer points to it.
    b.compound.swap(compound);
    b.shapeDirty = false;
    applyBodySettings(b);
    world.addRigidBody(&body, BodyGroup(b), b.solid ? MaskFor(kBody) : 0);
}

void PhysicsWorld::Impl::addBody(Rigidbody& rb) {
    if (rb.proxy_) return;
    auto* b = new BodyProxy;
    b->owner = &rb;
    b->placeholder = std::make_unique<btSphereShape>(0.05f);
    btRigidBody::btRigidBodyConstructionInfo info(std::max(rb.mass_, 1e-3f), nullptr, b->placeholder.get());
    b->body = std::make_unique<btRigidBody>(info);
    b->body->setUserPointer(&rb);
    b->body->setUserIndex(detail::kBodyTag);
    b->listIndex = bodies.size();
    bodies.push_back(b);
    rb.proxy_ = b;
    setBodyPose(*b);
    if (!rb.isKinematic_) {
        b->body->setLinearVelocity(ToBt(rb.velocity_));
        b->body->setAngularVelocity(ToBt(rb.angularVelocity_));
    }
    // The object's colliders now ride on the body; rejoining also builds its shape.
    ForEachColliderInTree(rb.object(), [&](Collider& c) { rejoin(c); });
    rebuildBody(*b);
}

void PhysicsWorld::Impl::removeBody(Rigidbody& rb) {
    BodyProxy* b = rb.proxy_;
    if (!b) return;
    // Kept on the component, so that a later addBody can start a dynamic body with the same
    // motion.
    rb.velocity_ = FromBt(b->body->getLinearVelocity());
    rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
    if (b->body->getBroadphaseHandle()) world.removeRigidBody(b->body.get());
    for (ColliderProxy* part : b->parts) part->body = nullptr;
    const std::size_t i = b->listIndex;
    // The last body fills the gap, which avoids shifting the list but changes its order. Its
    // listIndex must follow, or its own removal would hit the wrong slot.
    bodies[i] = bodies.back();
    bodies[i]->listIndex = i;
    bodies.pop_back();
    rb.proxy_ = nullptr;
    delete b;
    // Its colliders stay as plain colliders.
    ForEachColliderInTree(rb.object(), [&](Collider& c) { rejoin(c); });
}

void PhysicsWorld::Impl::syncBodiesBefore() {
    for (BodyProxy* b : bodies) {
        if (b->shapeDirty) rebuildBody(*b);
        const Transform& t = b->owner->transform();
        if (b->owner->isKinematic_) {
            // Set every step so that Bullet derives the kinematic velocity from the motion.
            b->body->setWorldTransform(btTransform(ToBt(t.rotation()), ToBt(t.position())));
            // Kept current for kinematic bodies too, so that switching to dynamic is not taken for
            // a teleport.
            b->writtenVersion = t.version();
        } else if (t.version() != b->writtenVersion) {
            setBodyPose(*b);  // moved by game code: teleport
            // Bullet does not simulate sleeping bodies, so one moved into the air would otherwise
            // hang there.
            b->body->activate(true);
        }
    }
}

void PhysicsWorld::Impl::writeBackBodies() {
    for (BodyProxy* b : bodies) {
        // Kinematic bodies follow their transform, and a sleeping body has not moved, so neither
        // has anything to write.
        if (b->owner->isKinematic_ || !b->body->isActive()) continue;
        Transform& t = b->owner->transform();
        const btTransform& pose = b->body->getWorldTransform();
        t.setPosition(FromBt(pose.getOrigin()));
        t.setRotation(FromBt(pose.getRotation()));
        // Read after both setters, so that the next syncBodiesBefore does not mistake this write
        // for a move by game code.
        b->writtenVersion = t.version();
    }
}

}  // namespace platform
