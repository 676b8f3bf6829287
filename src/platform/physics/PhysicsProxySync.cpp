#include "platform/physics/PhysicsWorldInternal.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

// Scale of each local axis and the pure rotation of a world matrix.
void Decompose(const Mat4& m, Vec3& scale, btMatrix3x3& basis) {
    Vec3 axes[3];
    for (int i = 0; i < 3; ++i) {
        const Vec3 column(m[i]);
        const float length = glm::length(column);
        scale[i] = length;
        axes[i] = length > 1e-12f ? column / length : Vec3(i == 0, i == 1, i == 2);
    }
    basis.setValue(axes[0].x, axes[1].x, axes[2].x, axes[0].y, axes[1].y, axes[2].y, axes[0].z, axes[1].z, axes[2].z);
}

std::unique_ptr<btConvexInternalShape> MakeShape(const ColliderShape& d) {
    switch (d.kind) {
        case ColliderShape::Kind::Box: return std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f));
        case ColliderShape::Kind::Sphere: return std::make_unique<btSphereShape>(0.5f);
        case ColliderShape::Kind::Capsule:
            if (d.axis == 0) return std::make_unique<btCapsuleShapeX>(0.5f, 1.f);
            if (d.axis == 2) return std::make_unique<btCapsuleShapeZ>(0.5f, 1.f);
            return std::make_unique<btCapsuleShape>(0.5f, 1.f);
    }
    return nullptr;
}

// Sizes the shape in place for a world scale: no rebuild, no re-registration.
void SizeShape(btConvexInternalShape& shape, const ColliderShape& d, const Vec3& scale) {
    const ScaledColliderShape sized = ScaleColliderShape(d, scale);
    switch (d.kind) {
        case ColliderShape::Kind::Box: {
            const Vec3 half = sized.halfSize;
            const float margin = std::min(kBoxMargin, 0.2f * std::min(half.x, std::min(half.y, half.z)));
            shape.setMargin(margin);
            shape.setImplicitShapeDimensions(ToBt(half - Vec3(margin)));
            break;
        }
        case ColliderShape::Kind::Sphere: static_cast<btSphereShape&>(shape).setUnscaledRadius(sized.radius); break;
        case ColliderShape::Kind::Capsule: {
            btVector3 dims(sized.radius, sized.radius, sized.radius);
            dims[sized.axis] = sized.halfCylinder;
            shape.setImplicitShapeDimensions(dims);
            // A capsule's margin is its radius; its own setMargin ignores changes.
            shape.btConvexInternalShape::setMargin(sized.radius);
            break;
        }
    }
}

}  // namespace

void PhysicsWorld::Impl::countMover(const ColliderProxy& p, int delta) {
    const std::uint32_t bit = 1u << static_cast<unsigned>(p.layer);
    auto count = [&](std::array<std::uint32_t, 32>& counts, std::uint32_t& mask) {
        std::uint32_t& n = counts[static_cast<std::size_t>(p.layer)];
        n += static_cast<std::uint32_t>(delta);
        mask = n ? mask | bit : mask & ~bit;
    };
    count(moversOn, moverLayers);
    if (p.solidMover) count(solidMoversOn, solidMoverLayers);
}

void PhysicsWorld::Impl::listAdd(ColliderProxy* p) {
    if (p->moving) {
        p->listIndex = movers.size();
        movers.push_back(p);
        p->solidMover = !p->owner->isTrigger();
        countMover(*p, 1);
    } else {
        p->listIndex = statics.size();
        statics.push_back({p->transform, p->version, p});
        p->transform->watchMoves(1);
        if (broadphase.indexed(p->layer))
            p->rayLeaf = broadphase.indexStatic(p->object.getBroadphaseHandle(), p->layer);
    }
}

void PhysicsWorld::Impl::listRemove(ColliderProxy* p) {
    const std::size_t i = p->listIndex;
    if (p->moving) {
        if (i >= movers.size() || movers[i] != p) return;
        countMover(*p, -1);
        movers[i] = movers.back();
        movers[i]->listIndex = i;
        movers.pop_back();
    } else {
        if (i >= statics.size() || statics[i].proxy != p) return;
        p->transform->watchMoves(-1);
        if (p->rayLeaf) broadphase.unindexStatic(p->rayLeaf, p->layer);
        p->rayLeaf = nullptr;
        statics[i] = statics.back();
        statics[i].proxy->listIndex = i;
        statics.pop_back();
    }
}

// A world matrix's rotation and scale columns are its parent's matrix times the local
// rotation and scale; the local position reaches them only as signed zeros, through its
// signs. So while the parent's matrix, the local rotation and scale and those signs are
// bit for bit what the axes were last built from, the axes are too, and a walker that only
// slid along needs its position, not a whole matrix built. A position that is not finite
// spreads NaNs into every column: it always takes the full way.
bool PhysicsWorld::Impl::LocalPositionKey(const Transform& t, unsigned& negative) {
    const Vec3& p = t.localPosition();
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
    negative = unsigned(p.x < 0) | unsigned(p.y < 0) << 1 | unsigned(p.z < 0) << 2;
    return true;
}

bool PhysicsWorld::Impl::SameAxesSource(const ColliderProxy::AxesSource& k, const Transform& t) {
    unsigned negative = 0;
    if (!LocalPositionKey(t, negative) || negative != k.negative) return false;
    if (std::memcmp(&k.rotation, &t.localRotation(), sizeof k.rotation) != 0 ||
        std::memcmp(&k.scale, &t.localScale(), sizeof k.scale) != 0)
        return false;
    const SceneObject* parent = t.object().parent();
    if (!parent) return !k.hasParent;
    return k.hasParent && std::memcmp(&k.parentWorld, &parent->transform().localToWorld(), sizeof k.parentWorld) == 0;
}

void PhysicsWorld::Impl::RememberAxesSource(ColliderProxy& p, const Transform& t) {
    unsigned negative = 0;
    if (!LocalPositionKey(t, negative)) {
        p.axesSource.reset();
        return;
    }
    if (!p.axesSource) p.axesSource = std::make_unique<ColliderProxy::AxesSource>();
    ColliderProxy::AxesSource& k = *p.axesSource;
    k.negative = negative;
    k.rotation = t.localRotation();
    k.scale = t.localScale();
    const SceneObject* parent = t.object().parent();
    k.hasParent = parent != nullptr;
    if (parent) k.parentWorld = parent->transform().localToWorld();
}

void PhysicsWorld::Impl::syncPose(ColliderProxy& p, bool forceShape) {
    const Transform& t = *p.transform;
    Vec3 origin;
    if (p.axesKnown && p.axesSource && SameAxesSource(*p.axesSource, t)) {
        // The matrix would hold the axes kept and the position in its last column; the
        // product below is the one taken of the full matrix, lane for lane.
        const float* a = p.axes;
        const Mat4 m(Vec4(a[0], a[1], a[2], 0.f), Vec4(a[3], a[4], a[5], 0.f), Vec4(a[6], a[7], a[8], 0.f),
                     Vec4(t.position(), 1.f));
        origin = Vec3(m * Vec4(p.applied.center, 1.f));
    } else {
        const Mat4& m = t.localToWorld();
        // Walkers and cars mostly move without turning: the same axes give the same scale and
        // rotation, so the square roots and divisions are kept from the last time.
        float axes[9];
        for (int i = 0; i < 3; ++i) std::memcpy(axes + 3 * i, &m[i][0], 3 * sizeof(float));
        if (!p.axesKnown || std::memcmp(axes, p.axes, sizeof axes) != 0) {
            Decompose(m, p.axesScale, p.axesBasis);
            std::memcpy(p.axes, axes, sizeof axes);
            p.axesKnown = true;
            p.extentKnown = false;
        }
        origin = Vec3(m * Vec4(p.applied.center, 1.f));
        if (p.moving) RememberAxesSource(p, t);
    }
    const Vec3 scale = p.axesScale;
    if (forceShape || scale != p.appliedScale) {
        SizeShape(*p.shape, p.applied, scale);
        p.appliedScale = scale;
        p.shapeChanged = true;
        p.extentKnown = false;
        if (p.body) p.body->shapeDirty = true;
    }
    p.object.setWorldTransform(btTransform(p.axesBasis, ToBt(origin)));
    p.version = t.version();
}

void PhysicsWorld::Impl::classify(ColliderProxy& p, int& group) {
    const bool trigger = p.owner->isTrigger();
    if (p.onBody)
        group = trigger ? kMovingTrigger : kBodyPartSolid;
    else if (p.moving)
        group = trigger ? kMovingTrigger : kMovingSolid;
    else
        group = trigger ? kStaticTrigger : kStaticSolid;
    int flags = p.object.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    flags |= p.moving ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    if (trigger || p.onBody) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p.object.setCollisionFlags(flags);
    // Statics sleep: Bullet neither refreshes their bounds nor simulates them.
    p.object.forceActivationState(p.moving ? DISABLE_DEACTIVATION : DISABLE_SIMULATION);
}

Rigidbody* PhysicsWorld::Impl::CarrierOf(const Collider& c) {
    for (const SceneObject* o = &c.object(); o; o = o->parent())
        for (const auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->proxy_) return rb;
    return nullptr;
}

void PhysicsWorld::Impl::addCollider(Collider& c) {
    if (c.proxy_) return;
    ++staticsEpoch;  // a newcomer, or one joining again as a mover or under a new layer
    if (c.id_ == 0) c.id_ = nextId++;
    auto* p = new ColliderProxy;
    p->owner = &c;
    p->transform = &c.transform();
    p->applied = c.shape();
    p->shape = MakeShape(p->applied);
    Rigidbody* carrier = CarrierOf(c);
    p->onBody = carrier != nullptr;
    p->carrier = carrier;
    p->moving = c.moving_ || p->onBody;
    c.moving_ = p->moving;
    p->object.setUserPointer(&c);
    p->object.setUserIndex(detail::kColliderTag);
    p->object.setCollisionShape(p->shape.get());
    syncPose(*p, true);
    p->shapeChanged = false;
    int group = 0;
    classify(*p, group);
    world.addCollisionObject(&p->object, WithLayer(group, c.layer()), MaskFor(group));
    btBroadphaseProxy* handle = p->object.getBroadphaseHandle();
    p->layer = LayerOf(handle->m_collisionFilterGroup);
    p->layerSlot = broadphase.join(handle, p->layer);
    listAdd(p);
    c.proxy_ = p;
    if (carrier && &carrier->object() == &c.object() && !c.isTrigger()) rebuildBody(*carrier->proxy_);
}

void PhysicsWorld::Impl::removeCollider(Collider& c, bool rejoin) {
    ColliderProxy* p = c.proxy_;
    if (!p) return;
    std::size_t slot = p->layerSlot;
    if (btBroadphaseProxy* moved = broadphase.leave(p->object.getBroadphaseHandle(), slot, p->layer)) {
        const auto* object = static_cast<const btCollisionObject*>(moved->m_clientObject);
        static_cast<Collider*>(object->getUserPointer())->proxy_->layerSlot = slot;
    }
    world.removeCollisionObject(&p->object);
    listRemove(p);
    c.proxy_ = nullptr;
    if (!rejoin) endContactsOf(c);
    if (BodyProxy* b = p->body) rebuildBody(*b);  // before the shape it shares goes away
    delete p;
}

void PhysicsWorld::Impl::rejoin(Collider& c) {
    if (!c.proxy_) return;
    removeCollider(c, true);
    addCollider(c);
}

void PhysicsWorld::Impl::promoteMovedStatics() {
    promoted.clear();
    for (const Ref<SceneObject>& moved : movedStatics) {
        SceneObject* o = moved.get();
        if (!o) continue;
        o->transform().clearMoveReport();
        for (const auto& component : o->components()) {
            auto* c = dynamic_cast<Collider*>(component.get());
            ColliderProxy* p = c ? c->proxy_ : nullptr;
            if (!p || p->moving || p->listIndex >= statics.size() || statics[p->listIndex].proxy != p) continue;
            if (p->transform->version() != statics[p->listIndex].version &&
                std::find(promoted.begin(), promoted.end(), p) == promoted.end())
                promoted.push_back(p);
        }
    }
    movedStatics.clear();
    for (ColliderProxy* p : promoted) {
        Collider& c = *p->owner;
        c.moving_ = true;
        rejoin(c);
    }
}

void PhysicsWorld::Impl::syncMovers() {
    for (ColliderProxy* p : movers) {
        if (p->transform->version() == p->version) continue;
        syncPose(*p, false);
        refreshBounds(*p);
    }
}

// What the collision world's own bounds refresh does for a collider, without its checks
// for rigid bodies and continuous collision, which never apply to one: the shape's box,
// grown by the contact threshold, goes straight to the broadphase.
void PhysicsWorld::Impl::refreshBounds(ColliderProxy& p) {
    const btTransform& pose = p.object.getWorldTransform();
    if (!p.extentKnown) {
        // Every shape here boxes itself as its origin plus and minus an extent that only its
        // rotation and size decide; asked about the origin, it answers with the extent.
        btVector3 below, extent;
        p.shape->getAabb(btTransform(pose.getBasis(), btVector3(0, 0, 0)), below, extent);
        p.extent = extent;
        p.extentKnown = true;
    }
    btVector3 lo = pose.getOrigin() - p.extent;
    btVector3 hi = pose.getOrigin() + p.extent;
    const btVector3 reach(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    lo -= reach;
    hi += reach;
    // A box too large to be right is left to the world, which takes the collider out of play.
    if (!p.object.isStaticObject() && !((hi - lo).length2() < btScalar(1e12))) {
        world.updateSingleAabb(&p.object);
        return;
    }
    broadphase.setAabb(p.object.getBroadphaseHandle(), lo, hi, &dispatcher);
}

// Drops contact points computed for a shape's old size: they would outlive the resize.
void PhysicsWorld::Impl::flushResizedContacts() {
    bool any = false;
    for (ColliderProxy* p : movers) any |= p->shapeChanged;
    if (!any) return;
    const int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* objects[2] = {m->getBody0(), m->getBody1()};
        for (const btCollisionObject* o : objects) {
            if (o->getUserIndex() != detail::kColliderTag) continue;
            const auto* c = static_cast<const Collider*>(o->getUserPointer());
            if (c->proxy_ && c->proxy_->shapeChanged) {
                m->clearManifold();
                break;
            }
        }
    }
    for (ColliderProxy* p : movers) p->shapeChanged = false;
}

}  // namespace platform
