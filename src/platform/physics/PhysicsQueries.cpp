#include "platform/physics/PhysicsWorldInternal.h"

#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

namespace platform {

// Files the statics of the layers a ray cast asks for in their layers' trees, the first time.
void PhysicsWorld::Impl::indexForRays(std::uint32_t layerMask) {
    std::uint32_t missing = 0;
    for (std::uint32_t row = layerMask; row; row &= row - 1)
        if (!broadphase.indexed(std::countr_zero(row))) missing |= row & (~row + 1);
    if (!missing) return;
    for (const StaticEntry& e : statics) {
        ColliderProxy& p = *e.proxy;
        if ((missing >> static_cast<unsigned>(p.layer)) & 1u)
            p.rayLeaf = broadphase.indexStatic(p.object.getBroadphaseHandle(), p.layer);
    }
    for (std::uint32_t row = missing; row; row &= row - 1) broadphase.markIndexed(std::countr_zero(row));
}

// A query brings up to date only the movers it could meet; the rest wait for the step.
void PhysicsWorld::Impl::syncMoversFor(std::uint32_t layerMask, QueryTriggers triggers) {
    if (!(layerMask & (triggers == QueryTriggers::Ignore ? solidMoverLayers : moverLayers))) return;
    // The camera's ray ignores triggers, and nearly every mover is one: those are turned
    // away before their transforms are asked anything.
    for (ColliderProxy* p : movers) {
        const Collider& c = *p->owner;
        if (triggers == QueryTriggers::Ignore && c.isTrigger()) continue;
        if (((layerMask >> static_cast<unsigned>(c.layer())) & 1u) == 0) continue;
        if (p->transform->version() == p->version) continue;
        syncPose(*p, false);
        refreshBounds(*p);
    }
}

namespace {

struct RayCollector : btCollisionWorld::RayResultCallback {
    RayCollector(std::uint32_t mask, bool triggers, bool all) : mask_(mask), triggers_(triggers), all_(all) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    }

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() != detail::kColliderTag) return false;
        const auto* c = static_cast<const Collider*>(o->getUserPointer());
        if (!triggers_ && c->isTrigger()) return false;
        return (mask_ >> static_cast<unsigned>(c->layer())) & 1u;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 normal = normalInWorldSpace
                               ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        auto* c = static_cast<Collider*>(r.m_collisionObject->getUserPointer());
        // A ray that starts inside a shape meets it at once; the shape it starts in is not
        // something it hit (a body's own collider, for a ray cast from within the body).
        if (r.m_hitFraction <= 0) return m_closestHitFraction;
        if (all_) {
            auto it = std::find_if(hits.begin(), hits.end(), [&](const Hit& h) { return h.collider == c; });
            if (it == hits.end())
                hits.push_back({c, r.m_hitFraction, normal});
            else if (r.m_hitFraction < it->fraction)
                *it = {c, r.m_hitFraction, normal};
            m_collisionObject = r.m_collisionObject;
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        hits.assign(1, {c, r.m_hitFraction, normal});
        return r.m_hitFraction;
    }

    struct Hit {
        Collider* collider;
        float fraction;
        btVector3 normal;
    };
    std::vector<Hit> hits;

private:
    std::uint32_t mask_;
    bool triggers_;
    bool all_;
};

std::vector<RaycastHit> CastRay(btCollisionWorld& world, const Vec3& origin, const Vec3& direction, float maxDistance,
                                std::uint32_t layerMask, QueryTriggers triggers, bool all) {
    std::vector<RaycastHit> out;
    const float length = glm::length(direction);
    if (!(length > 1e-12f) || !(maxDistance > 0.f) || std::isnan(maxDistance)) return out;
    const Vec3 dir = direction / length;
    const float distance = std::min(maxDistance, kFarRay);
    const Vec3 to = origin + dir * distance;
    RayCollector cb(layerMask, triggers == QueryTriggers::Collide, all);
    world.rayTest(ToBt(origin), ToBt(to), cb);
    for (const auto& h : cb.hits) {
        RaycastHit hit;
        hit.collider = h.collider;
        hit.object = &h.collider->object();
        hit.distance = h.fraction * distance;
        hit.point = origin + dir * hit.distance;
        const Vec3 n = FromBt(h.normal);
        hit.normal = glm::length(n) > 1e-12f ? glm::normalize(n) : -dir;
        out.push_back(hit);
    }
    std::sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return out;
}

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                std::uint32_t layerMask, QueryTriggers triggers) {
    impl_->syncMoversFor(layerMask, triggers);
    auto hits = CastRay(impl_->world, origin, direction, maxDistance, layerMask, triggers, false);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                 std::uint32_t layerMask, QueryTriggers triggers) {
    Impl& w = *impl_;
    w.syncMoversFor(layerMask, triggers);
    // Every hit is wanted, so the order colliders are met in does not matter: the cast looks
    // through the asked-for layers only. (The nearest hit alone goes to whichever of two at the
    // very same distance is met first, so Raycast keeps the full search.)
    w.indexForRays(layerMask);
    struct Narrowed {
        LayeredBroadphase& broadphase;
        ~Narrowed() { broadphase.rayLayers = 0; }
    } narrowed{w.broadphase};
    w.broadphase.movers = &w.movers;
    w.broadphase.moverLayers = w.moverLayers;
    w.broadphase.rayLayers = layerMask;
    return CastRay(w.world, origin, direction, maxDistance, layerMask, triggers, true);
}

}  // namespace platform
