#pragma once
// Internal to the physics world: the state behind PhysicsWorld and the Bullet subclasses it
// runs on, shared by its sources (PhysicsWorld.cpp for setup and the step, PhysicsBroadphase.cpp,
// PhysicsProxySync.cpp, PhysicsBodies.cpp, PhysicsContacts.cpp and PhysicsQueries.cpp).
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>

#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/SceneObject.h"
#include "platform/physics/BulletProxies.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::FromBt;
using detail::ToBt;

namespace physics_impl {

// Broadphase groups. Statics never pair with statics, solid colliders pair with solid ones only
// through rigid bodies, and a body's own collider copies only look for triggers.
enum Group : int {
    kStaticSolid = 1 << 0,
    kStaticTrigger = 1 << 1,
    kMovingSolid = 1 << 2,
    kMovingTrigger = 1 << 3,
    kBody = 1 << 4,
    kBodyPartSolid = 1 << 5,  // a solid collider riding on a body; the body itself collides
};

// A proxy's filter group carries its object's layer above the group bits, so that the pair
// filter can check the layer matrix without reaching for the collider.
constexpr int kLayerShift = 16;
constexpr int kGroupBits = (1 << kLayerShift) - 1;
inline int WithLayer(int group, int layer) { return group | (layer << kLayerShift); }
inline int LayerOf(int filterGroup) { return (filterGroup >> kLayerShift) & 31; }

// Which layers meet (bit b of meets[a]); Bullet asks this before it keeps any pair.
struct LayerFilter : btOverlapFilterCallback {
    std::array<std::uint32_t, 32> meets;
    LayerFilter() { meets.fill(~0u); }
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask & kGroupBits) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask & kGroupBits))
            return false;
        return (meets[static_cast<std::size_t>(LayerOf(a->m_collisionFilterGroup))] >>
                static_cast<unsigned>(LayerOf(b->m_collisionFilterGroup))) &
               1u;
    }
};

int MaskFor(int group);

// Bullet rounds a box's edges and corners by its margin; a sphere grazing a box's corner must
// still touch it, so the margin stays far below the precision anyone could see.
inline constexpr float kBoxMargin = 0.004f;
inline constexpr float kFarRay = 1e5f;
// Share of a mover's own size its broadphase box reaches ahead along its motion.
inline constexpr float kVelocityPrediction = 0.5f;

// Bullet's dynamics world, told which bounds can change: statics never do, moved colliders are
// refreshed when they are synchronised, so each step only the simulated bodies are left.
class CityWorld : public btDiscreteDynamicsWorld {
public:
    CityWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
              btCollisionConfiguration* config, const std::vector<BodyProxy*>& bodies)
        : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), bodies_(bodies) {}

    void updateAabbs() override {
        for (BodyProxy* b : bodies_)
            if (b->body->isActive()) updateSingleAabb(b->body.get());
    }

    // Bullet walks every collision object here; only our bodies can be kinematic.
    void saveKinematicState(btScalar timeStep) override {
        for (BodyProxy* b : bodies_)
            if (b->body->isKinematicObject() && b->body->getActivationState() != ISLAND_SLEEPING)
                b->body->saveKinematicState(timeStep);
    }

private:
    const std::vector<BodyProxy*>& bodies_;
};

// The dynamic tree, told which colliders can pair at all. When a collider on a layer that meets
// only a few colliders re-files itself in the tree, it checks those few instead of searching
// both trees for everything it passes, only for the layer filter to turn each pair down. The
// pairs it finds are the ones the search would have kept: the same volumes decide, the same
// filter judges. Only colliders that cannot pair with rigid bodies take this path, so the
// members of the layers are all the candidates there are.
class LayeredBroadphase : public btDbvtBroadphase {
public:
    explicit LayeredBroadphase(const LayerFilter& layers) : layers_(layers) {}

    // Returns the collider's place in its layer's list, for leave().
    std::size_t join(btBroadphaseProxy* proxy, int layer) {
        auto& list = members_[static_cast<std::size_t>(layer)];
        list.push_back(static_cast<btDbvtProxy*>(proxy));
        counted(layer, 1);
        return list.size() - 1;
    }
    // Returns the proxy that took the freed place, now at index slot, or null. A stale slot
    // costs a search, never a wrong entry.
    btBroadphaseProxy* leave(btBroadphaseProxy* proxy, std::size_t& slot, int layer) {
        auto& list = members_[static_cast<std::size_t>(layer)];
        if (slot >= list.size() || list[slot] != proxy)
            slot = static_cast<std::size_t>(std::find(list.begin(), list.end(), proxy) - list.begin());
        if (slot >= list.size()) return nullptr;
        counted(layer, -1);
        list[slot] = list.back();
        list.pop_back();
        return slot < list.size() ? list[slot] : nullptr;
    }
    void layersChanged() {
        for (std::size_t a = 0; a < 32; ++a) {
            std::size_t n = 0;
            for (std::uint32_t row = layers_.meets[a]; row; row &= row - 1)
                n += members_[static_cast<std::size_t>(std::countr_zero(row))].size();
            partnerCounts_[a] = n;
        }
    }

    void setAabb(btBroadphaseProxy* absproxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;

    // Ray casts that want every hit on a few layers look through trees of those layers' static
    // colliders and through the movers, instead of through every collider in the world: the
    // camera's ray wants buildings and tall props, not the thousands of small ones around.
    // Each collider the full search would hand to the ray's narrowphase and that the ray can
    // hit is handed over here too, through the same volume test: a static's leaf is its exact
    // box, which its shape lies inside, and a mover is tested against its own leaf. Only the
    // order in which they are handed over differs.
    btDbvtNode* indexStatic(btBroadphaseProxy* proxy, int layer) {
        return rayTrees_[static_cast<std::size_t>(layer)].insert(btDbvtVolume::FromMM(proxy->m_aabbMin,
                                                                                      proxy->m_aabbMax),
                                                                 proxy);
    }
    void unindexStatic(btDbvtNode* leaf, int layer) { rayTrees_[static_cast<std::size_t>(layer)].remove(leaf); }
    void reindexStatic(btDbvtNode* leaf, btBroadphaseProxy* proxy, int layer) {
        btDbvtVolume volume = btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax);
        rayTrees_[static_cast<std::size_t>(layer)].update(leaf, volume);
    }
    bool indexed(int layer) const { return (indexedLayers_ >> static_cast<unsigned>(layer)) & 1u; }
    // A tree filled one city block after another comes out lopsided; it is rebuilt balanced
    // once its layer is filed. The few colliders added or removed later leave it good enough.
    void markIndexed(int layer) {
        indexedLayers_ |= 1u << static_cast<unsigned>(layer);
        rayTrees_[static_cast<std::size_t>(layer)].optimizeTopDown(4);
    }

    // While set (to layers already indexed), rayTest looks at those layers only.
    std::uint32_t rayLayers = 0;
    const std::vector<ColliderProxy*>* movers = nullptr;
    std::uint32_t moverLayers = 0;  // layers the movers are on

    void rayTest(const btVector3& rayFrom, const btVector3& rayTo, btBroadphaseRayCallback& rayCallback,
                 const btVector3& aabbMin, const btVector3& aabbMax) override;

private:
    struct HandOver : btDbvt::ICollide {
        explicit HandOver(btBroadphaseRayCallback& callback) : callback_(callback) {}
        void Process(const btDbvtNode* leaf) override {
            callback_.process(static_cast<btBroadphaseProxy*>(leaf->data));
        }
        btBroadphaseRayCallback& callback_;
    };

    std::array<btDbvt, 32> rayTrees_;
    std::uint32_t indexedLayers_ = 0;
    btAlignedObjectArray<const btDbvtNode*> rayStack_;

    // The broadphase's lists of the proxies touched at each stage.
    static void Link(btDbvtProxy* item, btDbvtProxy*& list) {
        item->links[0] = nullptr;
        item->links[1] = list;
        if (list) list->links[0] = item;
        list = item;
    }
    static void Unlink(btDbvtProxy* item, btDbvtProxy*& list) {
        if (item->links[0])
            item->links[0]->links[1] = item->links[1];
        else
            list = item->links[1];
        if (item->links[1]) item->links[1]->links[0] = item->links[0];
    }

    // Beyond this many candidates a search of the trees is the cheaper way.
    static constexpr std::size_t kMaxPartners = 64;

    std::size_t partners(int layer) const { return partnerCounts_[static_cast<std::size_t>(layer)]; }

    // Every layer that meets this one gains or loses a candidate.
    void counted(int layer, int delta) {
        const std::uint32_t bit = 1u << static_cast<unsigned>(layer);
        for (std::size_t a = 0; a < 32; ++a)
            if (layers_.meets[a] & bit) partnerCounts_[a] += static_cast<std::size_t>(delta);
    }

    const LayerFilter& layers_;
    std::array<std::vector<btDbvtProxy*>, 32> members_;
    std::array<std::size_t, 32> partnerCounts_{};  // candidates of each layer's colliders
};

// A static collider and the transform version it was last seen at, side by side so that the
// per-step check over thousands of static boxes touches as little memory as possible.
struct StaticEntry {
    const Transform* transform;
    std::uint64_t version;
    ColliderProxy* proxy;
};

btDefaultCollisionConstructionInfo SmallPools();

}  // namespace physics_impl

using namespace physics_impl;

struct PhysicsWorld::Impl {
    struct Contact {
        std::uint64_t key;
        Collider* a;  // lower id
        Collider* b;
    };
    enum class EventType { Begin, Stay, End };
    struct Event {
        EventType type;
        Ref<Collider> a, b;
    };
    std::vector<BodyProxy*> bodies;
    btDefaultCollisionConfiguration config{SmallPools()};
    btCollisionDispatcher dispatcher{&config};
    LayerFilter layers;
    LayeredBroadphase broadphase{layers};
    btSequentialImpulseConstraintSolver solver;
    CityWorld world{&dispatcher, &broadphase, &solver, &config, bodies};
    // Spheres against boxes: the dedicated test is far cheaper than GJK and EPA.
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox, boxSphere;
    std::vector<StaticEntry> statics;
    std::vector<ColliderProxy*> movers;
    std::vector<Contact> contacts;   // in contact after the last step, sorted by key
    std::vector<Contact> found;      // scratch for the step
    std::vector<Event> events;       // scratch for the step
    std::vector<Event> pendingEnds;  // contacts ended by colliders leaving the world
    std::vector<Ref<Behaviour>> receivers;
    std::vector<ColliderProxy*> promoted;
    std::vector<Ref<SceneObject>> movedStatics;  // objects with statics that moved since the last step
    std::uint32_t nextId = 1;
    std::uint64_t staticsEpoch = 0;
    bool stepping = false;

    Impl();

    // --- lists --- (PhysicsProxySync.cpp)
    // Which layers have movers, and movers that are not triggers: a query that can meet none
    // of them has none to bring up to date, and a cast for every hit none to look at.
    std::array<std::uint32_t, 32> moversOn{}, solidMoversOn{};
    std::uint32_t moverLayers = 0, solidMoverLayers = 0;
    void countMover(const ColliderProxy& p, int delta);
    void listAdd(ColliderProxy* p);
    void listRemove(ColliderProxy* p);

    // --- collider proxies --- (mostly PhysicsProxySync.cpp)
    static bool LocalPositionKey(const Transform& t, unsigned& negative);
    static bool SameAxesSource(const ColliderProxy::AxesSource& k, const Transform& t);
    static void RememberAxesSource(ColliderProxy& p, const Transform& t);
    void syncPose(ColliderProxy& p, bool forceShape);
    void classify(ColliderProxy& p, int& group);
    static Rigidbody* CarrierOf(const Collider& c);
    void addCollider(Collider& c);
    void removeCollider(Collider& c, bool rejoin);
    void rejoin(Collider& c);
    void endContactsOf(Collider& c);
    void promoteMovedStatics();
    void syncMovers();
    void indexForRays(std::uint32_t layerMask);
    void syncMoversFor(std::uint32_t layerMask, QueryTriggers triggers);
    void refreshBounds(ColliderProxy& p);
    void flushResizedContacts();

    // --- bodies --- (PhysicsBodies.cpp; refilter in PhysicsBroadphase.cpp)
    void applyBodySettings(BodyProxy& b);
    static int BodyGroup(const BodyProxy& b) { return WithLayer(kBody, b.owner->object().layer()); }
    void refilter(const SceneObject* only, int layerA, int layerB);
    void setBodyPose(BodyProxy& b);
    void rebuildBody(BodyProxy& b);
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void syncBodiesBefore();
    void writeBackBodies();

    // --- contacts --- (PhysicsContacts.cpp)
    void collectContacts();
    void deliver(Event& e);
    template <class Live>
    void send(Collider& self, const Ref<Collider>& other, EventType type, Live& live);
    void deliverPendingEnds();
    void deliverEvents();
};

}  // namespace platform
