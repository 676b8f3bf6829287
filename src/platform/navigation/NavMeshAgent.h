#pragma once
// Steers its object towards a destination on the ground plane (x, z): it accelerates up to
// its speed, brakes to arrive, turns to face where it goes and stops at the destination. Its
// height never changes.
//
// In a scene with a baked NavMeshSurface the surface's crowd moves the agent along the
// mesh, around obstacles and other agents, and remainingDistance follows the path. Without
// one the agent heads straight for its destination.
#include "platform/Behaviour.h"
#include "platform/Math.h"

namespace platform {

class NavMeshSurface;

class NavMeshAgent : public Behaviour {
    PLATFORM_CLASS(NavMeshAgent)
public:
    float speed = 3.5f;          // top speed, units per second
    float acceleration = 8.f;    // units per second squared, speeding up and braking
    float angularSpeed = 120.f;  // degrees per second
    float stoppingDistance = 0.f;
    bool autoBraking = true;  // slow down to arrive rather than overshoot and stop dead
    bool updateRotation = true;
    float radius = 0.5f;  // room the agent keeps from other agents

    // Returns false when the destination is not a finite point.
    bool SetDestination(const Vec3& target);
    const Vec3& destination() const { return destination_; }
    bool hasPath() const { return hasPath_; }
    void ResetPath();

    bool isStopped() const { return isStopped_; }
    // Stopping halts the agent where it is and keeps its destination for a later resume.
    void setIsStopped(bool stopped);

    // Ground distance left to the destination; 0 without a path.
    float remainingDistance() const;
    const Vec3& velocity() const { return velocity_; }
    // Moves the agent to a point at once, keeping its destination.
    void Warp(const Vec3& position);

    void OnUpdate() override;
    void OnDestroy() override;

    // Whether a navigation mesh moves this agent.
    bool onNavMesh() const { return surface_ != nullptr; }

private:
    friend class NavMeshSurface;
    void walkStraight(float dt);

    NavMeshSurface* surface_ = nullptr;
    float remaining_ = 0.f;
    Vec3 destination_{0, 0, 0};
    Vec3 velocity_{0, 0, 0};
    bool hasPath_ = false;
    bool isStopped_ = false;
};

}  // namespace platform
