#pragma once
// Internal to the physics world: the Bullet objects behind colliders and rigid bodies.
// Included only by the physics sources; game code never sees Bullet types.
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "platform/Math.h"
#include "platform/physics/Collider.h"

namespace platform {
class Rigidbody;
class Transform;
}  // namespace platform

namespace platform::detail {

// What a Bullet collision object stands for (its user index).
enum ProxyTag : int { kColliderTag = 1, kBodyTag = 2 };

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }

struct BodyProxy;

struct ColliderProxy {
    Collider* owner = nullptr;
    btCollisionObject object;
    std::unique_ptr<btConvexInternalShape> shape;
    ColliderShape applied;       // the description the shape was built from
    Vec3 appliedScale{1, 1, 1};  // the world scale the shape was sized for
    float axes[9] = {};          // the world matrix's axes last decomposed, bit for bit,
    Vec3 axesScale{1, 1, 1};     // into these lengths
    btMatrix3x3 axesBasis;       // and this rotation
    bool axesKnown = false;
    // What those axes were built from, so that a mover that only slid along keeps them
    // without its world matrix being built at all (see PhysicsWorld's syncPose).
    struct AxesSource {
        Mat4 parentWorld{1.f};
        bool hasParent = false;
        Quat rotation{1, 0, 0, 0};
        Vec3 scale{1, 1, 1};
        unsigned negative = 0;  // which local position components are below zero
    };
    std::unique_ptr<AxesSource> axesSource;  // movers only, once their axes are known
    // Half the shape's box under the rotation above: a shape's box is its origin plus and
    // minus this, so a mover that did not turn or grow needs only the two sums.
    btVector3 extent{0, 0, 0};
    bool extentKnown = false;
    const Transform* transform = nullptr;
    std::uint64_t version = 0;  // transform version last synchronised
    bool moving = false;
    bool onBody = false;            // rides on a rigid body (its own object's or an ancestor's)
    Rigidbody* carrier = nullptr;   // that body, while this collider is in the world
    bool shapeChanged = false;      // resized since the last step: stale contact points are dropped
    std::size_t listIndex = 0;      // index in the static or the moving list
    int layer = 0;                  // the layer it was filed under in the broadphase
    std::size_t layerSlot = 0;      // index in that layer's list of broadphase members
    BodyProxy* body = nullptr;      // the body whose compound shape holds this collider's shape
    btDbvtNode* rayLeaf = nullptr;  // a static's leaf in its layer's tree for ray casts, once indexed
    bool solidMover = false;        // counted among the movers that are not triggers
};

struct BodyProxy {
    Rigidbody* owner = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btSphereShape> placeholder;  // shape of a body without solid colliders
    std::vector<ColliderProxy*> parts;           // colliders in the compound
    std::uint64_t writtenVersion = 0;            // transform version after our last write-back
    bool solid = false;
    bool shapeDirty = false;
    std::size_t listIndex = 0;
};

}  // namespace platform::detail
