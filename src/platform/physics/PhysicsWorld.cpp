#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/Behaviour.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/physics/BulletProxies.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

using detail::BodyProxy;
using detail::ColliderProxy;
using detail::FromBt;
using detail::ToBt;

namespace {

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
int WithLayer(int group, int layer) { return group | (layer << kLayerShift); }
int LayerOf(int filterGroup) { return (filterGroup >> kLayerShift) & 31; }

// Which layers meet (bit b of meets[a]); Bullet asks this before it keeps any pair.
struct LayerFilter : btOverlapFilterCallback {
    std::array<std::uint32_t, 32> meets;
    LayerFilter() { meets.fill(~0u); }
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        if (!(a->m_collisionFilterGroup & b->m_collisionFilterMask & kGroupBits) ||
            !(b->m_collisionFilterGroup & a->m_collisionFilterMask & kGroupBits))
            return false;
        return (meets[static_cast<std::size_t>(LayerOf(a->m_collisionFilterGroup))] >>
                static_cast<unsigned>(LayerOf(b->m_collisionFilterGroup))) & 1u;
    }
};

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

// Bullet rounds a box's edges and corners by its margin; a sphere grazing a box's corner must
// still touch it, so the margin stays far below the precision anyone could see.
constexpr float kBoxMargin = 0.004f;
constexpr float kFarRay = 1e5f;
// Share of a mover's own size its broadphase box reaches ahead along its motion.
constexpr float kVelocityPrediction = 0.5f;


// Scale of each local axis and the pure rotation of a world matrix.
void Decompose(const Mat4& m, Vec3& scale, btMatrix3x3& basis) {
    Vec3 axes[3];
    for (int i = 0; i < 3; ++i) {
        const Vec3 column(m[i]);
        const float length = glm::length(column);
        scale[i] = length;
        axes[i] = length > 1e-12f ? column / length : Vec3(i == 0, i == 1, i == 2);
    }
    basis.setValue(axes[0].x, axes[1].x, axes[2].x, axes[0].y, axes[1].y, axes[2].y, axes[0].z, axes[1].z,
                   axes[2].z);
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
        case ColliderShape::Kind::Sphere:
            static_cast<btSphereShape&>(shape).setUnscaledRadius(sized.radius);
            break;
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

bool Dying(const Collider& c) { return c.destroyPending() || c.object().destroyPending(); }

std::uint64_t PairKey(std::uint32_t idA, std::uint32_t idB) {
    return (std::uint64_t(std::min(idA, idB)) << 32) | std::max(idA, idB);
}

template <class F>
void ForEachColliderInTree(SceneObject& object, F&& f) {
    for (std::size_t i = 0; i < object.components().size(); ++i)
        if (auto* c = dynamic_cast<Collider*>(object.components()[i].get())) f(*c);
    for (std::size_t i = 0; i < object.children().size(); ++i) ForEachColliderInTree(*object.children()[i], f);
}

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
                 btDispatcher* dispatcher) override {
        auto* proxy = static_cast<btDbvtProxy*>(absproxy);
        // Most steps a mover stays inside the roomier box it was filed with: then the tree and
        // the pairs stay as they are, and only its place among this step's movers is taken.
        if (proxy->stage != STAGECOUNT && proxy->leaf->volume.Contain(btDbvtVolume::FromMM(aabbMin, aabbMax))) {
            ++m_updates_call;
            Unlink(proxy, m_stageRoots[proxy->stage]);
            proxy->m_aabbMin = aabbMin;
            proxy->m_aabbMax = aabbMax;
            proxy->stage = m_stageCurrent;
            Link(proxy, m_stageRoots[m_stageCurrent]);
            return;
        }
        const int layer = LayerOf(absproxy->m_collisionFilterGroup);
        if ((absproxy->m_collisionFilterMask & kBody) || partners(layer) > kMaxPartners) {
            btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
            return;
        }
        // The tree search runs only when the collider left its box; cleanup is asked for then.
        const bool cleanup = m_needcleanup;
        m_needcleanup = false;
        m_deferedcollide = true;
        btDbvtBroadphase::setAabb(absproxy, aabbMin, aabbMax, dispatcher);
        m_deferedcollide = false;
        const bool refiled = m_needcleanup;
        m_needcleanup = cleanup || refiled;
        if (!refiled) return;
        for (std::uint32_t row = layers_.meets[static_cast<std::size_t>(layer)]; row; row &= row - 1) {
            const auto other = static_cast<std::size_t>(std::countr_zero(row));
            for (btDbvtProxy* candidate : members_[other]) {
                if (candidate == proxy || !Intersect(proxy->leaf->volume, candidate->leaf->volume)) continue;
                m_paircache->addOverlappingPair(proxy, candidate);
                ++m_newpairs;
            }
        }
    }

    // Ray casts that want every hit on a few layers look through trees of those layers' static
    // colliders and through the movers, instead of through every collider in the world: the
    // camera's ray wants buildings and tall props, not the thousands of small ones around.
    // Each collider the full search would hand to the ray's narrowphase and that the ray can
    // hit is handed over here too, through the same volume test: a static's leaf is its exact
    // box, which its shape lies inside, and a mover is tested against its own leaf. Only the
    // order in which they are handed over differs.
    btDbvtNode* indexStatic(btBroadphaseProxy* proxy, int layer) {
        return rayTrees_[static_cast<std::size_t>(layer)].insert(
            btDbvtVolume::FromMM(proxy->m_aabbMin, proxy->m_aabbMax), proxy);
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
                 const btVector3& aabbMin, const btVector3& aabbMax) override {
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
        if (!(rayLayers & moverLayers)) return;
        for (const ColliderProxy* p : *movers) {
            if (!((rayLayers >> static_cast<unsigned>(p->layer)) & 1u)) continue;
            const auto* proxy = static_cast<const btDbvtProxy*>(p->object.getBroadphaseHandle());
            if (proxy && proxy->leaf) search(m_sets[0], proxy->leaf);
        }
    }

private:
    struct HandOver : btDbvt::ICollide {
        explicit HandOver(btBroadphaseRayCallback& callback) : callback_(callback) {}
        void Process(const btDbvtNode* leaf) override { callback_.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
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

// Bullet's default pools hold 4,096 contact manifolds and collision algorithms up front (about
// 4 MB); a city round has a few dozen in use at a time (36 at most in the play scenes), and
// past the pool Bullet takes more from the heap, so small pools only save the memory.
btDefaultCollisionConstructionInfo SmallPools() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

}  // namespace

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
    std::vector<Contact> contacts;  // in contact after the last step, sorted by key
    std::vector<Contact> found;     // scratch for the step
    std::vector<Event> events;      // scratch for the step
    std::vector<Event> pendingEnds; // contacts ended by colliders leaving the world
    std::vector<Ref<Behaviour>> receivers;
    std::vector<ColliderProxy*> promoted;
    std::vector<Ref<SceneObject>> movedStatics;  // objects with statics that moved since the last step
    std::uint32_t nextId = 1;
    std::uint64_t staticsEpoch = 0;
    bool stepping = false;

    Impl() {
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

    // --- lists ---
    // Which layers have movers, and movers that are not triggers: a query that can meet none
    // of them has none to bring up to date, and a cast for every hit none to look at.
    std::array<std::uint32_t, 32> moversOn{}, solidMoversOn{};
    std::uint32_t moverLayers = 0, solidMoverLayers = 0;
    void countMover(const ColliderProxy& p, int delta) {
        const std::uint32_t bit = 1u << static_cast<unsigned>(p.layer);
        auto count = [&](std::array<std::uint32_t, 32>& counts, std::uint32_t& mask) {
            std::uint32_t& n = counts[static_cast<std::size_t>(p.layer)];
            n += static_cast<std::uint32_t>(delta);
            mask = n ? mask | bit : mask & ~bit;
        };
        count(moversOn, moverLayers);
        if (p.solidMover) count(solidMoversOn, solidMoverLayers);
    }

    void listAdd(ColliderProxy* p) {
        if (p->moving) {
            p->listIndex = movers.size();
            movers.push_back(p);
            p->solidMover = !p->owner->isTrigger();
            countMover(*p, 1);
        } else {
            p->listIndex = statics.size();
            statics.push_back({p->transform, p->version, p});
            p->transform->watchMoves(1);
            if (broadphase.indexed(p->layer)) p->rayLeaf = broadphase.indexStatic(p->object.getBroadphaseHandle(), p->layer);
        }
    }
    void listRemove(ColliderProxy* p) {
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

    // --- collider proxies ---
    // A world matrix's rotation and scale columns are its parent's matrix times the local
    // rotation and scale; the local position reaches them only as signed zeros, through its
    // signs. So while the parent's matrix, the local rotation and scale and those signs are
    // bit for bit what the axes were last built from, the axes are too, and a walker that only
    // slid along needs its position, not a whole matrix built. A position that is not finite
    // spreads NaNs into every column: it always takes the full way.
    static bool LocalPositionKey(const Transform& t, unsigned& negative) {
        const Vec3& p = t.localPosition();
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return false;
        negative = unsigned(p.x < 0) | unsigned(p.y < 0) << 1 | unsigned(p.z < 0) << 2;
        return true;
    }

    static bool SameAxesSource(const ColliderProxy::AxesSource& k, const Transform& t) {
        unsigned negative = 0;
        if (!LocalPositionKey(t, negative) || negative != k.negative) return false;
        if (std::memcmp(&k.rotation, &t.localRotation(), sizeof k.rotation) != 0 ||
            std::memcmp(&k.scale, &t.localScale(), sizeof k.scale) != 0)
            return false;
        const SceneObject* parent = t.object().parent();
        if (!parent) return !k.hasParent;
        return k.hasParent &&
               std::memcmp(&k.parentWorld, &parent->transform().localToWorld(), sizeof k.parentWorld) == 0;
    }

    static void RememberAxesSource(ColliderProxy& p, const Transform& t) {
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

    void syncPose(ColliderProxy& p, bool forceShape) {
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

    void classify(ColliderProxy& p, int& group) {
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

    static Rigidbody* CarrierOf(const Collider& c) {
        for (const SceneObject* o = &c.object(); o; o = o->parent())
            for (const auto& comp : o->components())
                if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->proxy_) return rb;
        return nullptr;
    }

    void addCollider(Collider& c) {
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

    void removeCollider(Collider& c, bool rejoin) {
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

    void rejoin(Collider& c) {
        if (!c.proxy_) return;
        removeCollider(c, true);
        addCollider(c);
    }

    void endContactsOf(Collider& c) {
        const bool silent = Dying(c);
        auto gone = std::remove_if(contacts.begin(), contacts.end(), [&](const Contact& k) {
            if (k.a != &c && k.b != &c) return false;
            Collider* other = k.a == &c ? k.b : k.a;
            if (!silent && !Dying(*other))
                pendingEnds.push_back({EventType::End, Ref<Collider>(k.a), Ref<Collider>(k.b)});
            return true;
        });
        contacts.erase(gone, contacts.end());
    }

    void promoteMovedStatics() {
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

    void syncMovers() {
        for (ColliderProxy* p : movers) {
            if (p->transform->version() == p->version) continue;
            syncPose(*p, false);
            refreshBounds(*p);
        }
    }

    // Files the statics of the layers a ray cast asks for in their layers' trees, the first time.
    void indexForRays(std::uint32_t layerMask) {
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
    void syncMoversFor(std::uint32_t layerMask, QueryTriggers triggers) {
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

    // What the collision world's own bounds refresh does for a collider, without its checks
    // for rigid bodies and continuous collision, which never apply to one: the shape's box,
    // grown by the contact threshold, goes straight to the broadphase.
    void refreshBounds(ColliderProxy& p) {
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
    void flushResizedContacts() {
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

    // --- bodies ---
    void applyBodySettings(BodyProxy& b) {
        Rigidbody& rb = *b.owner;
        btRigidBody& body = *b.body;
        const bool inWorld = body.getBroadphaseHandle() != nullptr;
        if (inWorld) world.removeRigidBody(&body);
        if (rb.isKinematic_) {
            body.setMassProps(0, btVector3(0, 0, 0));
        } else {
            btVector3 inertia(0, 0, 0);
            const float mass = std::max(rb.mass_, 1e-3f);
            body.getCollisionShape()->calculateLocalInertia(mass, inertia);
            body.setMassProps(mass, inertia);
        }
        int flags = body.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
        if (rb.isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setCollisionFlags(flags);
        body.updateInertiaTensor();
        if (rb.useGravity_) {
            body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(world.getGravity());
        } else {
            body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body.setGravity(btVector3(0, 0, 0));
        }
        // Drag as a per-second decay: v shrinks by exp(-drag * t).
        body.setDamping(1.f - std::exp(-std::max(0.f, rb.drag_)), 1.f - std::exp(-std::max(0.f, rb.angularDrag_)));
        const unsigned k = rb.constraints_;
        body.setLinearFactor(btVector3(k & FreezePositionX ? 0 : 1, k & FreezePositionY ? 0 : 1, k & FreezePositionZ ? 0 : 1));
        body.setAngularFactor(btVector3(k & FreezeRotationX ? 0 : 1, k & FreezeRotationY ? 0 : 1, k & FreezeRotationZ ? 0 : 1));
        if (rb.isKinematic_) {
            body.setLinearVelocity(btVector3(0, 0, 0));
            body.setAngularVelocity(btVector3(0, 0, 0));
            body.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            body.forceActivationState(ACTIVE_TAG);
            body.activate(true);
        }
        if (inWorld) world.addRigidBody(&body, BodyGroup(b), b.solid ? MaskFor(kBody) : 0);
    }

    static int BodyGroup(const BodyProxy& b) { return WithLayer(kBody, b.owner->object().layer()); }

    // Pairs are filtered as Bullet makes them; colliders and bodies re-enter the world to be
    // paired again under new rules. Contacts that no longer count end at the next step.
    void refilter(const SceneObject* only, int layerA, int layerB) {
        // Re-entering either side of a pair re-tests it: the layer with fewer colliders goes.
        if (!only && layerA != layerB) {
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
        std::vector<Collider*> colliders;
        for (const StaticEntry& e : statics)
            if (concerned(e.proxy->owner->object())) colliders.push_back(e.proxy->owner);
        for (ColliderProxy* p : movers)
            if (concerned(p->owner->object())) colliders.push_back(p->owner);
        for (Collider* c : colliders) rejoin(*c);
        for (BodyProxy* b : bodies)
            if (concerned(b->owner->object())) applyBodySettings(*b);
    }

    void setBodyPose(BodyProxy& b) {
        const Transform& t = b.owner->transform();
        const btTransform pose(ToBt(t.rotation()), ToBt(t.position()));
        b.body->setWorldTransform(pose);
        b.body->setInterpolationWorldTransform(pose);
        b.writtenVersion = t.version();
    }

    void rebuildBody(BodyProxy& b) {
        for (ColliderProxy* part : b.parts) part->body = nullptr;
        b.parts.clear();
        auto compound = std::make_unique<btCompoundShape>(false);
        SceneObject& object = b.owner->object();
        for (const auto& comp : object.components()) {
            auto* c = dynamic_cast<Collider*>(comp.get());
            if (!c || !c->proxy_ || c->isTrigger()) continue;
            ColliderProxy* part = c->proxy_;
            const btTransform local(btQuaternion::getIdentity(), ToBt(part->applied.center * part->appliedScale));
            compound->addChildShape(local, part->shape.get());
            part->body = &b;
            b.parts.push_back(part);
        }
        b.solid = !b.parts.empty();
        if (!b.solid) compound->addChildShape(btTransform::getIdentity(), b.placeholder.get());
        btRigidBody& body = *b.body;
        if (body.getBroadphaseHandle()) world.removeRigidBody(&body);
        body.setCollisionShape(compound.get());
        b.compound.swap(compound);
        b.shapeDirty = false;
        applyBodySettings(b);
        world.addRigidBody(&body, BodyGroup(b), b.solid ? MaskFor(kBody) : 0);
    }

    void addBody(Rigidbody& rb) {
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

    void removeBody(Rigidbody& rb) {
        BodyProxy* b = rb.proxy_;
        if (!b) return;
        rb.velocity_ = FromBt(b->body->getLinearVelocity());
        rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
        if (b->body->getBroadphaseHandle()) world.removeRigidBody(b->body.get());
        for (ColliderProxy* part : b->parts) part->body = nullptr;
        const std::size_t i = b->listIndex;
        bodies[i] = bodies.back();
        bodies[i]->listIndex = i;
        bodies.pop_back();
        rb.proxy_ = nullptr;
        delete b;
        // Its colliders stay as plain colliders.
        ForEachColliderInTree(rb.object(), [&](Collider& c) { rejoin(c); });
    }

    void syncBodiesBefore() {
        for (BodyProxy* b : bodies) {
            if (b->shapeDirty) rebuildBody(*b);
            const Transform& t = b->owner->transform();
            if (b->owner->isKinematic_) {
                // Set every step so that Bullet derives the kinematic velocity from the motion.
                b->body->setWorldTransform(btTransform(ToBt(t.rotation()), ToBt(t.position())));
                b->writtenVersion = t.version();
            } else if (t.version() != b->writtenVersion) {
                setBodyPose(*b);  // moved by game code: teleport
                b->body->activate(true);
            }
        }
    }

    void writeBackBodies() {
        for (BodyProxy* b : bodies) {
            if (b->owner->isKinematic_ || !b->body->isActive()) continue;
            Transform& t = b->owner->transform();
            const btTransform& pose = b->body->getWorldTransform();
            t.setPosition(FromBt(pose.getOrigin()));
            t.setRotation(FromBt(pose.getRotation()));
            b->writtenVersion = t.version();
        }
    }

    // --- contacts ---
    void collectContacts() {
        found.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            const int points = m->getNumContacts();
            if (points == 0) continue;
            const btCollisionObject* o0 = m->getBody0();
            const btCollisionObject* o1 = m->getBody1();
            if (o0->getUserIndex() != detail::kColliderTag || o1->getUserIndex() != detail::kColliderTag) continue;
            auto* a = static_cast<Collider*>(o0->getUserPointer());
            auto* b = static_cast<Collider*>(o1->getUserPointer());
            if (!a->isTrigger() && !b->isTrigger()) continue;
            bool touching = false;
            for (int j = 0; j < points && !touching; ++j) touching = m->getContactPoint(j).getDistance() <= 0.f;
            if (!touching) continue;
            if (a->id_ > b->id_) std::swap(a, b);
            found.push_back({PairKey(a->id_, b->id_), a, b});
        }
        std::sort(found.begin(), found.end(), [](const Contact& x, const Contact& y) { return x.key < y.key; });
        found.erase(std::unique(found.begin(), found.end(), [](const Contact& x, const Contact& y) { return x.key == y.key; }),
                    found.end());

        events.clear();
        auto event = [&](EventType type, const Contact& k) {
            events.push_back({type, Ref<Collider>(k.a), Ref<Collider>(k.b)});
        };
        std::size_t i = 0, j = 0;
        while (i < contacts.size() || j < found.size()) {
            if (j == found.size() || (i < contacts.size() && contacts[i].key < found[j].key)) {
                event(EventType::End, contacts[i++]);
            } else if (i == contacts.size() || found[j].key < contacts[i].key) {
                event(EventType::Begin, found[j++]);
            } else {
                event(EventType::Stay, found[j++]);
                ++i;
            }
        }
        contacts.swap(found);
    }

    void deliver(Event& e) {
        // An event found this step reaches both sides even if a hook on the first side takes
        // the second out of the world: its end follows, so begins and ends always pair up.
        // Objects on their way out hear nothing more.
        auto live = [&]() -> bool {
            Collider* a = e.a.get();
            Collider* b = e.b.get();
            return a && b && !Dying(*a) && !Dying(*b);
        };
        if (!live()) return;
        send(*e.a.get(), e.b, e.type, live);
        if (!live()) return;
        send(*e.b.get(), e.a, e.type, live);
    }

    template <class Live>
    void send(Collider& self, const Ref<Collider>& other, EventType type, Live& live) {
        receivers.clear();
        auto gather = [&](SceneObject& o) {
            for (const auto& comp : o.components())
                if (auto* beh = comp->asBehaviour()) receivers.emplace_back(beh);
        };
        gather(self.object());
        Rigidbody* carrier = self.proxy_ ? self.proxy_->carrier : CarrierOf(self);
        if (carrier && &carrier->object() != &self.object())
            gather(carrier->object());
        const std::size_t count = receivers.size();
        for (std::size_t i = 0; i < count; ++i) {
            Behaviour* beh = receivers[i].get();
            if (!beh || !beh->started() || !beh->isActiveAndEnabled() || beh->destroyPending()) continue;
            if (!live()) return;
            Collider& o = *other.get();
            switch (type) {
                case EventType::Begin: beh->OnTriggerBegin(o); break;
                case EventType::Stay: beh->OnTriggerStay(o); break;
                case EventType::End: beh->OnTriggerEnd(o); break;
            }
        }
    }

    void deliverPendingEnds() {
        // End hooks may end further contacts; keep going until none are left.
        while (!pendingEnds.empty()) {
            std::vector<Event> batch;
            batch.swap(pendingEnds);
            for (Event& e : batch) deliver(e);
        }
    }

    void deliverEvents() {
        // Hooks may add colliders and so reuse the scratch list: deliver from a copy.
        std::vector<Event> batch;
        batch.swap(events);
        for (Event& e : batch) deliver(e);
        batch.clear();
        events.swap(batch);
        deliverPendingEnds();
    }
};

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
        btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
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

Vec3 PhysicsWorld::gravity() const { return FromBt(impl_->world.getGravity()); }

void PhysicsWorld::setGravity(const Vec3& g) {
    impl_->world.setGravity(ToBt(g));
    for (BodyProxy* b : impl_->bodies)
        if (b->owner->useGravity()) {
            b->body->setGravity(ToBt(g));
            b->body->activate(true);
        }
}

void PhysicsWorld::SetLayersCollide(int layerA, int layerB, bool collide) {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31 || LayersCollide(layerA, layerB) == collide) return;
    auto& meets = impl_->layers.meets;
    const std::uint32_t bitA = 1u << static_cast<unsigned>(layerA), bitB = 1u << static_cast<unsigned>(layerB);
    auto& rowA = meets[static_cast<std::size_t>(layerA)];
    auto& rowB = meets[static_cast<std::size_t>(layerB)];
    rowA = collide ? rowA | bitB : rowA & ~bitB;
    rowB = collide ? rowB | bitA : rowB & ~bitA;
    impl_->broadphase.layersChanged();
    impl_->refilter(nullptr, layerA, layerB);
}

bool PhysicsWorld::LayersCollide(int layerA, int layerB) const {
    if (layerA < 0 || layerA > 31 || layerB < 0 || layerB > 31) return false;
    return (impl_->layers.meets[static_cast<std::size_t>(layerA)] >> static_cast<unsigned>(layerB)) & 1u;
}

void PhysicsWorld::ObjectLayerChanged(SceneObject& object) { impl_->refilter(&object, -1, -1); }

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
