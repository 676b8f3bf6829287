#pragma once
// The engine's physics world, on Bullet: colliders, trigger contacts, rigid bodies, ray casts.
//
// Cost model. A scene may have thousands of colliders that never move. A collider starts out static: it
// sits asleep in the broadphase, its bounds are never refreshed, and it is never paired with
// another static. Only "moving" colliders (on a rigid body, or whose transform changed since
// they were added; once moving, always moving) are re-synchronised each step, and only those
// whose transform version changed. Per step the statics cost one version check each.
//
// Trigger contacts. A pair of colliders is in contact when at least one of them is a trigger
// and Bullet's narrowphase finds them touching. Each step delivers, in a stable order, begin
// (first step in contact), stay (every later step in contact) and end (first step apart) to
// the started, active and enabled behaviours of both objects, and of the attached rigid body's
// object when the collider is on a child. Hooks may destroy, deactivate, disable or add
// anything: pairs are collected first and every delivery re-checks that both sides still live.
//
// Leaving the world. A collider that is disabled or whose object is deactivated ends its
// contacts; end hooks reach both sides at the next delivery (the same step when it happens
// inside a hook), with the departing collider as the argument. A collider that is being
// destroyed, or faces one that is, ends its contacts silently: its side is going away, and no
// game code should run while a scene unloads or the engine shuts down.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Math.h"

namespace platform {

class Engine;
class Collider;
class Rigidbody;
class SceneObject;

struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
};

enum class QueryTriggers { Collide, Ignore };

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One simulation step of dt seconds with its trigger events.
    void Step(float dt);

    // Ray casts see every enabled collider on an active object, triggers included unless asked
    // otherwise, filtered by a 32-bit layer mask (bit n = layer n). A ray that starts inside a
    // collider does not report that collider.
    std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                      std::uint32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide);
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                      std::uint32_t layerMask = kAllLayers,
                                      QueryTriggers triggers = QueryTriggers::Collide) {
        return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
    }
    // Every collider the ray passes through, nearest first, each once.
    std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfinity,
                                       std::uint32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide);
    std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                       std::uint32_t layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Collide) {
        return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
    }
    // Mask with the bits of the given layers set.
    static std::uint32_t LayerMask(std::initializer_list<int> layers);

    Vec3 gravity() const;
    void setGravity(const Vec3& g);

    // Whether colliders on two layers may touch at all; every pair of layers does at first.
    // Pairs of layers that never meet cost nothing in the step: a crowd of triggers that only
    // matters to a few others need not be paired with every static it drives past. Contacts
    // between layers switched off end at the next step. Layers outside 0..31 are ignored.
    void SetLayersCollide(int layerA, int layerB, bool collide);
    bool LayersCollide(int layerA, int layerB) const;
    // Called when an object moves to another layer: its colliders are paired anew.
    void ObjectLayerChanged(SceneObject& object);

    // Brings moving colliders up to date now. Queries do this themselves for the colliders
    // they could hit (on their layers, triggers only when asked for), so a ray cast sees
    // moving bodies where game code put them this frame. A collider that was static
    // until now is seen at its new place from the next step on: checking thousands of
    // colliders on every query would cost more than the rare moved one is worth.
    void SyncTransforms();
    // Called by a transform that carries static colliders when its pose changes: the next step
    // moves those colliders to the moving set.
    void StaticMoved(SceneObject& object);

    // Changes whenever a static collider moves or a collider joins the world, so that code
    // keeping where the static colliders stand can tell when to look again.
    std::uint64_t staticsEpoch() const;

    struct Stats {
        std::size_t staticColliders = 0;
        std::size_t movingColliders = 0;
        std::size_t bodies = 0;
        std::size_t contacts = 0;  // trigger pairs in contact after the last step
    };
    Stats stats() const;

private:
    friend class Collider;
    friend class Rigidbody;
    struct Impl;

    // Called by the components.
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void colliderShapeChanged(Collider& collider);
    void colliderTriggerChanged(Collider& collider);
    void addBody(Rigidbody& body);
    void removeBody(Rigidbody& body);
    void bodySettingsChanged(Rigidbody& body);

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform
