/*
 * Moves an agent towards a destination over the ground plane, in one of two ways. Once a surface
 * is found the agent joins it and leaves the moving to the surface's crowd; until then each update
 * walks it in a straight line, with its own acceleration, braking and turning. Setting a
 * destination only records it, and the next update acts on it. The path flag, the stopped flag and
 * the velocity are shared by the public calls and the straight walk.
 */
#include "platform/navigation/NavMeshAgent.h"

#include <algorithm>
#include <cmath>

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/navigation/NavMeshSurface.h"

namespace platform {

namespace {
// Closer than this counts as arrived even with a stopping distance of 0, which also keeps the
// heading's division away from zero.
constexpr float kArrived = 1e-3f;

Vec3 Flat(const Vec3& v) { return {v.x, 0.f, v.z}; }

bool Finite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

const ClassInfo& NavMeshAgent::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<NavMeshAgent>("NavMeshAgent", &Behaviour::StaticClass())
            .Field("speed", &NavMeshAgent::speed)
            .Field("acceleration", &NavMeshAgent::acceleration)
            .Field("angularSpeed", &NavMeshAgent::angularSpeed)
            .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
            .Field("autoBraking", &NavMeshAgent::autoBraking)
            .Field("radius", &NavMeshAgent::radius)
            .Computed("onNavMesh", [](const NavMeshAgent& a) { return a.onNavMesh(); })
            .Computed("destination", [](const NavMeshAgent& a) { return a.destination(); })
            .Computed("isStopped", [](const NavMeshAgent& a) { return a.isStopped(); })
            .Computed("hasPath", [](const NavMeshAgent& a) { return a.hasPath(); })
            .Computed("remainingDistance", [](const NavMeshAgent& a) { return a.remainingDistance(); })
            .Computed("velocity", [](const NavMeshAgent& a) { return a.velocity(); })
            .Build();
    return info;
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
    // A target with a NaN or infinite coordinate is refused, and the previous destination and path
    // stay in force.
    if (!Finite(target)) return false;
    destination_ = target;
    hasPath_ = true;
    remaining_ = glm::length(Flat(destination_ - transform().position()));  // until the crowd's next step
    return true;
}

void NavMeshAgent::ResetPath() {
    hasPath_ = false;
    velocity_ = Vec3(0);
}

// The destination and path flag survive a stop, so clearing it resumes the same walk, picking up
// speed again from rest.
void NavMeshAgent::setIsStopped(bool stopped) {
    isStopped_ = stopped;
    if (stopped) velocity_ = Vec3(0);
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0.f;
    if (surface_) return remaining_;
    // Without a surface the distance is measured afresh on each call, as a straight line that
    // ignores height.
    return glm::length(Flat(destination_ - transform().position()));
}

void NavMeshAgent::Warp(const Vec3& position) {
    transform().setPosition(position);
    velocity_ = Vec3(0);
}

void NavMeshAgent::OnUpdate() {
    // The search repeats each update until a surface turns up, so an agent may exist before its
    // surface does.
    if (!surface_)
        if (auto* surface = NavMeshSurface::For(*this)) {
            surface->join(*this);
            surface_ = surface;
        }
    if (surface_) return;  // the surface's crowd moves it after the frame's updates
    walkStraight(engine().time().deltaTime);
}

void NavMeshAgent::OnDestroy() {
    if (surface_) surface_->leave(*this);
    surface_ = nullptr;
}

void NavMeshAgent::walkStraight(float dt) {
    // A frame without elapsed time returns before touching the velocity, so the walk goes on at
    // the same speed afterwards.
    if (dt <= 0.f) return;
    if (!hasPath_ || isStopped_) {
        velocity_ = Vec3(0);
        return;
    }
    Transform& t = transform();
    const Vec3 position = t.position();
    const Vec3 toTarget = Flat(destination_ - position);
    const float distance = glm::length(toTarget);
    const float stopAt = std::max(stoppingDistance, 0.f);
    const float top = std::max(speed, 0.f);
    const float accel = std::max(acceleration, 0.f);

    if (distance <= std::max(stopAt, kArrived)) {
        velocity_ = Vec3(0);
        return;
    }
    const Vec3 heading = toTarget / distance;
    // Fastest speed from which the agent can still brake to a stop at the stopping point.
    float wanted = top;
    // From v * v = 2 * a * d: with acceleration 8 and 4 units left the limit is 8, with 1 unit
    // left it is 4. The arrival test above keeps the root's argument positive.
    if (autoBraking && accel > 0.f) wanted = std::min(wanted, std::sqrt(2.f * accel * (distance - stopAt)));
    const Vec3 desired = heading * wanted;
    const Vec3 change = desired - velocity_;
    const float changeLength = glm::length(change);
    const float maxChange = accel * dt;
    // Speeding up, braking and changing direction share one limit: acceleration 8 over 0.05 s
    // allows a change of 0.4. A zero change takes the first branch, so nothing is divided by zero.
    velocity_ = changeLength <= maxChange ? desired : velocity_ + change * (maxChange / changeLength);
    // Never faster than the speed, which game code may lower at any moment.
    const float currentSpeed = glm::length(velocity_);
    if (currentSpeed > top) velocity_ = currentSpeed > 0.f ? velocity_ * (top / currentSpeed) : Vec3(0);

    Vec3 step = velocity_ * dt;
    const float stepLength = glm::length(step);
    const float room = distance - stopAt;
    if (stepLength >= room) {
        // Arrive exactly rather than overshoot.
        step = heading * room;
        velocity_ = Vec3(0);
    }
    // Height is carried over unchanged; the straight walk does not follow the ground.
    if (glm::length(step) > 0.f) t.setPosition(Vec3(position.x + step.x, position.y, position.z + step.z));

    // On the arriving step the velocity is already zero, so the step itself gives the direction to
    // face.
    const Vec3 facing = glm::length(velocity_) > 1e-4f ? velocity_ : (glm::length(step) > 0 ? step : Vec3(0));
    if (updateRotation && glm::length(facing) > 1e-6f && angularSpeed > 0.f) {
        const float currentYaw = t.eulerAngles().y;
        const float targetYaw = glm::degrees(std::atan2(facing.x, facing.z));
        // Takes the shorter way round: from 350 to 10 degrees the difference of -340 becomes 20.
        // At 120 degrees per second and 0.05 s, the clamp then lets 6 of them through.
        float delta = std::remainder(targetYaw - currentYaw, 360.f);
        const float maxTurn = angularSpeed * dt;
        delta = std::clamp(delta, -maxTurn, maxTurn);
        t.setEulerAngles(Vec3(0.f, currentYaw + delta, 0.f));
    }
}

}  // namespace platform
