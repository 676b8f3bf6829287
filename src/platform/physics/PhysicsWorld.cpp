#include "platform/physics/PhysicsWorldInternal.h"

#include "platform/Engine.h"

namespace platform {

namespace physics_impl {

// Bullet's default pools hold 4,096 contact manifolds and collision algorithms up front (about
// 4 MB); a city round has a few dozen in use at a time (36 at most in the play scenes), and
// past the pool Bullet takes more from the heap, so small pools only save the memory.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace physics_impl

PhysicsWorld::Impl::Impl() {
    world.setForceUpdateAllAabbs(false);
    world.getPairCache()->setOverlapFilterCallback(&layers);
    // Movers' broadphase boxes are stretched ahead along their motion, so that a mover
    // moving steadily re-files itself in the tree every few steps rather than every step.
    broadphase.setVelocityPrediction(kVelocityPrediction);
    world.setGravity(btVector3(0, -9.81f, 0));
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
}

// --- PhysicsWorld -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(engine), impl_(std::make_unique<Impl>()) {}

PhysicsWorld::~PhysicsWorld() {
    // The engine destroys every object first; anything left is detached here so that no
    // component keeps a proxy into a dead world.
    while (!impl_->bodies.empty()) impl_->removeBody(*impl_->bodies.back()->owner);
    while (!impl_->movers.empty()) impl_->removeCollider(*impl_->movers.back()->owner, true);
    while (!impl_->statics.empty()) impl_->removeCollider(*impl_->statics.back().proxy->owner, true);
}

void PhysicsWorld::Step(float dt) {
    Impl& w = *impl_;
    if (w.stepping) return;
    w.stepping = true;
    (void)engine_;
    w.deliverPendingEnds();
    w.promoteMovedStatics();
    w.syncMovers();
    w.syncBodiesBefore();
    w.flushResizedContacts();
    if (w.bodies.empty())
        w.world.performDiscreteCollisionDetection();  // nothing to simulate: skip islands and solver
    else
        w.world.stepSimulation(dt, 0, dt);
    w.writeBackBodies();
    w.collectContacts();
    w.deliverEvents();
    w.stepping = false;
}

void PhysicsWorld::SyncTransforms() { impl_->syncMovers(); }

void PhysicsWorld::StaticMoved(SceneObject& object) {
    ++impl_->staticsEpoch;
    impl_->movedStatics.emplace_back(&object);
}

std::uint64_t PhysicsWorld::staticsEpoch() const { return impl_->staticsEpoch; }

Vec3 PhysicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(const Vec3& g) {
    impl_->world.setGravity(ToBt(g));
    for (BodyProxy* b : impl_->bodies)
        if (b->owner->useGravity()) {
            b->body->setGravity(ToBt(g));
            b->body->activate(true);
        }
}

PhysicsWorld::Stats PhysicsWorld::stats() const {
    return {impl_->statics.size(), impl_->movers.size(), impl_->bodies.size(), impl_->contacts.size()};
}

void PhysicsWorld::addCollider(Collider& collider) { impl_->addCollider(collider); }
void PhysicsWorld::removeCollider(Collider& collider) { impl_->removeCollider(collider, false); }

void PhysicsWorld::colliderShapeChanged(Collider& collider) {
    ColliderProxy* p = collider.proxy_;
    if (!p) return;
    const ColliderShape d = collider.shape();
    if (d.kind != p->applied.kind || d.axis != p->applied.axis) {
        impl_->rejoin(collider);
        return;
    }
    p->applied = d;
    impl_->syncPose(*p, true);
    impl_->world.updateSingleAabb(&p->object);
    if (p->rayLeaf) impl_->broadphase.reindexStatic(p->rayLeaf, p->object.getBroadphaseHandle(), p->layer);
    if (p->body) p->body->shapeDirty = true;
}

void PhysicsWorld::colliderTriggerChanged(Collider& collider) {
    // Leaving takes a solid collider out of its body's shape; joining as solid puts it back.
    impl_->rejoin(collider);
}

void PhysicsWorld::addBody(Rigidbody& body) { impl_->addBody(body); }
void PhysicsWorld::removeBody(Rigidbody& body) { impl_->removeBody(body); }

void PhysicsWorld::bodySettingsChanged(Rigidbody& body) {
    if (body.proxy_) impl_->applyBodySettings(*body.proxy_);
}

}  // namespace platform
