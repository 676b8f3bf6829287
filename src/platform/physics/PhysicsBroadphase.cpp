/*
 * Decides which colliders and bodies may meet, and finds overlaps and ray candidates with that
 * knowledge. MaskFor settles it by kind and the table of layer rows by layer. LayeredBroadphase
 * uses the rows to look for new pairs only in layers that can meet, and rays search only the trees
 * of the layers asked for. When a rule changes, the table is updated first and refilter then makes
 * the colliders and bodies concerned pair again.
 */
#include "platform/physics/PhysicsWorldInternal.h"

#include <algorithm>

namespace platform {

namespace physics_impl {

// The table is symmetric: when one group lists another, the other lists it back, and a new group
// must keep to that. Two statics never pair. Bodies do not meet triggers directly; the solid
// colliders riding on them do, as kBodyPartSolid. An unknown group meets nothing.
int MaskFor(int group) {
    switch (group) {
        case kStaticSolid: return kMovingTrigger | kBody;
        case kStaticTrigger: return kMovingSolid | kMovingTrigger | kBodyPartSolid;
        case kMovingSolid: return kStaticTrigger | kMovingTrigger | kBody;
        case kMovingTrigger: return kStaticSolid | kStaticTrigger | kMovingSolid | kMovingTrigger | kBodyPartSolid;
        case kBody: return kStaticSolid | kMovingSolid | kBody;
        case kBodyPartSolid: return kStaticTrigger | kMovingTrigger;
        default: return 0;
    }
}

void LayeredBroadphase::setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
    auto* proxy = static_cast<btDbvtProxy*>(absproxy);
    // Most steps a mover stays inside the roomier box it was filed with: then the tree and
    // the pairs stay as they are, and only its place among this step's movers is taken.
    if (proxy->stage != STAGECOUNT && proxy->leaf->volume.Contain(btDbvtVolume::FromMM(aabbMin, aabbMax))) {
        ++m_updates_call;
        // Unlinking needs the old stage, so it comes before the stage is overwritten. Without the
        // move to the current stage, Bullet would soon file the mover in its tree of resting
        // objects.
        Unlink(proxy, m_stageRoots[proxy->stage]);
        proxy->m_aabbMin = aabbMin;
        proxy->m_aabbMax = aabbMax;
        proxy->stage = m_stageCurrent;
        Link(proxy, m_stageRoots[m_stageCurrent]);
        return;
    }
    const int layer = LayerOf(absproxy->m_collisionFilterGroup);
    // Anything that can meet a body, or has more than kMaxPartners partners, is left to Bullet's
    // own tree search.
    if ((absproxy->m_collisionFilterMask & kBody) || partners(layer) > kMaxPartners) {
        btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
        return;
    }
    // The tree search runs only when the collider left its box; cleanup is asked for then.
    const bool cleanup = m_needcleanup;
    // Bullet sets this flag when it files a proxy anew, so clearing it first turns it into an
    // answer to whether that happened. The deferred mode holds back Bullet's own pair search
    // meanwhile, and an earlier cleanup request is put back afterwards.
    m_needcleanup = false;
    m_deferedcollide = true;
    btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
    m_deferedcollide = false;
    const bool refiled = m_needcleanup;
    m_needcleanup = cleanup || refiled;
    if (!refiled) return;
    // Each turn clears the lowest set bit, so a row of binary 10100 visits layer 2, then layer 4,
    // and ends at 0.
    for (std::uint32_t row = layers_.meets[static_cast<std::size_t>(layer)]; row; row &= row - 1) {
        const auto other = static_cast<std::size_t>(std::countr_zero(row));
        for (btDbvtProxy* candidate : members_[other]) {
            // The roomier filed boxes are compared, not the exact ones. A pair must exist before
            // the exact boxes touch, since moves inside the filed box add none.
            if (candidate == proxy || !Intersect(proxy->leaf->volume, candidate->leaf->volume)) continue;
            m_paircache->addOverlappingPair(proxy, candidate);
            ++m_newpairs;
        }
    }
}

void LayeredBroadphase::rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                                const btVector3& aabbMin, const btVector3& aabbMax) {
    // Without a layer selection or a list of movers, the ray goes through Bullet's full search.
    if (!rayLayers || !movers) {
        btDbvtBroadphase::rayTest(rayFrom, rayTo, rayCallback, aabbMin, aabbMax);
        return;
    }
    HandOver handOver(rayCallback);
    auto search = [&](const btDbvt& tree, const btDbvtNode* root) {
        tree.rayTestInternal(root, rayFrom, rayTo, rayCallback.m_rayDirectionInverse, rayCallback.m_signs,
                             rayCallback.m_lambda_max, aabbMin, aabbMax, rayStack_, handOver);
    };
    for (std::uint32_t row = rayLayers; row; row &= row - 1) {
        const btDbvt& tree = rayTrees_[static_cast<std::size_t>(std::countr_zero(row))];
        search(tree, tree.m_root);
    }
    // Saves the walk over the movers when none of the ray's layers holds one.
    if (!(rayLayers & moverLayers)) return;
    for (const ColliderProxy* p : *movers) {
        if (!((rayLayers >> static_cast<unsigned>(p->layer)) & 1u)) continue;
        const auto* proxy = static_cast<const btDbvtProxy*>(p->object.getBroadphaseHandle());
        // A leaf given as the root limits the search to that single box, with the same test and
        // hand-over as for the layer trees.
        if (proxy && proxy->leaf) search(m_sets[0], proxy->leaf);
    }
}

}  // namespace physics_impl

// Pairs are filtered as Bullet makes them; colliders and bodies re-enter the world to be
// paired again under new rules. Contacts that no longer count end at the next step.
void PhysicsWorld::Impl::refilter(const SceneObject* only, int layerA, int layerB) {
    // Re-entering either side of a pair re-tests it: the layer with fewer colliders goes.
    if (!only && layerA != layerB) {
        // With 3 colliders on layerA and 200 on layerB, only the 3 rejoin; a tie picks layerA.
        // Both variables then name the chosen layer.
        std::size_t onA = 0, onB = 0;
        auto tally = [&](const Collider& c) {
            onA += c.layer() == layerA;
            onB += c.layer() == layerB;
        };
        for (const StaticEntry& e : statics) tally(*e.proxy->owner);
        for (ColliderProxy* p : movers) tally(*p->owner);
        layerA = onA <= onB ? layerA : layerB;
        layerB = layerA;
    }
    auto concerned = [&](const SceneObject& o) { return only ? &o == only : o.layer() == layerA; };
    // Gathered before anything rejoins, because rejoining changes the lists walked here.
    std::vector<Collider*> colliders;
    for (const StaticEntry& e : statics)
        if (concerned(e.proxy->owner->object())) colliders.push_back(e.proxy->owner);
    for (ColliderProxy* p : movers)
        if (concerned(p->owner->object())) colliders.push_back(p->owner);
    for (Collider* c : colliders) rejoin(*c);
    for (BodyProxy* b : bodies)
        if (concerned(b->owner->object())) applyBodySettings(*b);
}

void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
    // The range checks come first and keep the shifts below valid. A setting that already holds
    // returns early and spares the refilter.
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31 || LayersCollide(layerA, layerB) == collide) return;
    auto& meets = impl_->layers.meets;
    const std::uint32_t bitA = 1u << static_cast<unsigned>(layerA), bitB = 1u << static_cast<unsigned>(layerB);
    auto& rowA = meets[static_cast<std::size_t>(layerA)];
    auto& rowB = meets[static_cast<std::size_t>(layerB)];
    // Both rows change to keep the table symmetric: for layers 3 and 5, row 3 gets bit 5 and row 5
    // gets bit 3. For a single layer both names mean the same row, and the second write changes
    // nothing.
    rowA = collide ? rowA | bitB : rowA & ~bitB;
    rowB = collide ? rowB | bitA : rowB & ~bitA;
    impl_->broadphase.layersChanged();
    impl_->refilter(nullptr, layerA, layerB);
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return (impl_->layers.meets[static_cast<std::size_t>(layerA)] >> static_cast<unsigned>(layerB)) & 1u;
}

// Layers 0 and 3 give 1 + 8 = 9. Numbers outside 0 to 31 are skipped, and an empty list gives 0.
std::uint32_t PhysicsWorld::LayerMask(std::initializer_list<int> layers) {
    std::uint32_t mask = 0;
    for (int layer : layers)
        if (layer >= 0 && layer < 32) mask |= 1u << layer;
    return mask;
}

// With an object given, refilter ignores the layer numbers, so -1 only fills the places. Child
// objects are not included.
void PhysicsWorld::ObjectLayerChanged(SceneObject& object) { impl_->refilter(&object, -1, -1); }

}  // namespace platform
