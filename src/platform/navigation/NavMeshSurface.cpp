/*
 * Builds a scene's navigation mesh from its box colliders and moves the agents over it as one
 * Detour crowd. BuildNavMesh has to succeed first; until then there is no crowd and For passes
 * this surface over. An agent that joins is only listed in members_; the next OnLateUpdate puts it
 * into the crowd, sends its speed and destination, steps the crowd once and copies position,
 * velocity, remaining distance and heading back. The transform is read as well as written, so a
 * move by game code is noticed and taken over by the crowd.
 */
#include "platform/navigation/NavMeshSurface.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>

#include <fmt/format.h>

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/physics/BoxCollider.h"

namespace platform {

namespace {
// How far a destination or start may lie off the mesh and still be taken to its nearest point.
constexpr float kSnapReach = 12.f;
constexpr float kMovedBySomeoneElse = 0.05f;

// Degrees about y with 0 along +z and 90 along +x, hence x before z.
float Yaw(const Vec3& v) { return glm::degrees(std::atan2(v.x, v.z)); }
}  // namespace

const ClassInfo& NavMeshSurface::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<NavMeshSurface>("NavMeshSurface", &Behaviour::StaticClass())
            .Field("areaMin", &NavMeshSurface::areaMin)
            .Field("areaMax", &NavMeshSurface::areaMax)
            .Field("maxAgents", &NavMeshSurface::maxAgents)
            .Computed("polygons", [](const NavMeshSurface& s) { return s.mesh_ ? s.mesh_->polygonCount() : 0; })
            .Computed("obstacles", [](const NavMeshSurface& s) { return s.obstacles_; })
            .Computed("agents", [](const NavMeshSurface& s) { return static_cast<int>(s.members_.size()); })
            .Build();
    return info;
}

NavMeshSurface::NavMeshSurface() = default;

NavMeshSurface::~NavMeshSurface() {
    if (activeSlot_ != ActiveList<NavMeshSurface>::npos) ActiveListOf(*this).Remove(this, activeSlot_);
    dtFreeCrowd(crowd_);
}

void NavMeshSurface::OnEnable() { ActiveListOf(*this).Add(this, activeSlot_); }

void NavMeshSurface::OnDisable() { ActiveListOf(*this).Remove(this, activeSlot_); }

// Replaces mesh and crowd together: at the end either both exist or both are null, so For and
// OnLateUpdate need to test only crowd_.
bool NavMeshSurface::BuildNavMesh() {
    std::vector<NavObstacle> obstacles;
    for (BoxCollider* box : engine().FindObjectsOfType<BoxCollider>()) {
        SceneObject& o = box->object();
        if (box->isTrigger() || !box->enabled()) continue;
        if (((obstacleLayers >> static_cast<unsigned>(o.layer())) & 1u) == 0) continue;
        const Transform& t = o.transform();
        const Vec3 c = box->center(), h = box->size() * 0.5f;
        NavObstacle ob;
        // The corners go round the box in order and are transformed one by one, so a box turned
        // about y keeps its slanted outline instead of becoming an upright bounding rectangle.
        const Vec3 local[4] = {{c.x - h.x, c.y, c.z - h.z},
                               {c.x + h.x, c.y, c.z - h.z},
                               {c.x + h.x, c.y, c.z + h.z},
                               {c.x - h.x, c.y, c.z + h.z}};
        for (int k = 0; k < 4; ++k) {
            const Vec3 w = t.TransformPoint(local[k]);
            ob.corners[static_cast<std::size_t>(k)] = Vec2(w.x, w.z);
        }
        ob.bottom = t.TransformPoint(c - Vec3(0, h.y, 0)).y;
        ob.top = t.TransformPoint(c + Vec3(0, h.y, 0)).y;
        obstacles.push_back(ob);
    }
    std::string error;
    mesh_.reset();
    fromCache_ = false;
    std::string cacheFile;
    std::uint64_t key = 0;
    if (auto* folder = engine().services().Get<NavMeshCacheFolder>(); folder && !cacheName.empty()) {
        cacheFile = (std::filesystem::path(folder->path) / cacheName).string();
        key = NavMeshBakeKey(settings, areaMin, areaMax, groundY, obstacles);
        std::string why;
        mesh_ = LoadNavMeshCache(cacheFile, key, settings, &why);
        fromCache_ = mesh_ != nullptr;
        if (!why.empty())
            log::Line(
                fmt::format("navigation mesh: the copy kept in {} is not used ({}); baking it afresh", cacheFile, why));
    }
    if (!mesh_) {
        mesh_ = NavMesh::Bake(settings, areaMin, areaMax, groundY, obstacles, &error);
        std::string why;
        if (mesh_ && !cacheFile.empty() && !SaveNavMeshCache(cacheFile, key, *mesh_, &why))
            log::Line(fmt::format("navigation mesh: could not keep a copy ({}); the next launch bakes it again", why));
    }
    obstacles_ = static_cast<int>(obstacles.size());
    // Agents of the old crowd join the new one where they stand at their next update, rather
    // than stay members of nothing and never move again.
    for (auto& m : members_)
        if (auto* a = m.agent.get()) a->surface_ = nullptr;
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    members_.clear();
    if (!mesh_) {
        log::Line(fmt::format("{}; agents walk straight to their destinations", error));
        return false;
    }
    crowd_ = dtAllocCrowd();
    // agentRadius is the largest radius the crowd is set up for, so place and sync cap each
    // agent's radius to it.
    if (!crowd_ || !crowd_->init(std::max(1, maxAgents), settings.agentRadius, mesh_->detourMesh())) {
        log::Line("navigation mesh: the crowd could not be set up; agents walk straight to their destinations");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        mesh_.reset();
        return false;
    }
    return true;
}

NavMeshSurface* NavMeshSurface::For(const NavMeshAgent& agent) {
    for (NavMeshSurface* surface : agent.engine().Active<NavMeshSurface>())
        if (surface->crowd_) return surface;
    return nullptr;
}

NavMeshSurface::Member* NavMeshSurface::find(const NavMeshAgent& agent) {
    for (auto& m : members_)
        if (m.agent.get() == &agent) return &m;
    return nullptr;
}

// The member starts with index -1, which makes the next sync place it. Joining twice changes
// nothing.
void NavMeshSurface::join(NavMeshAgent& agent) {
    if (!crowd_ || find(agent)) return;
    Member m;
    m.agent = &agent;
    members_.push_back(m);
}

void NavMeshSurface::leave(NavMeshAgent& agent) {
    for (auto it = members_.begin(); it != members_.end(); ++it)
        if (it->agent.get() == &agent) {
            // Frees the crowd slot; without this the crowd would keep steering others around an
            // agent that is gone.
            if (crowd_ && it->index >= 0) crowd_->removeAgent(it->index);
            members_.erase(it);
            return;
        }
}

// Enters a member into the crowd, or re-enters it after a jump; its old slot is given back first,
// so repeated jumps cannot fill the crowd. On false the index stays -1 and sync tries again next
// frame.
bool NavMeshSurface::place(Member& m, const Vec3& at) {
    if (m.index >= 0) crowd_->removeAgent(m.index);
    m.index = -1;
    // An agent that starts off the walkable ground (inside an obstacle, or beyond the area)
    // joins at the nearest walkable point, however far, rather than stand there for good.
    Vec3 onMesh;
    // The second reach is the area's diagonal plus the agent's distance from the origin, enough to
    // span an area that holds the origin. With the default area and an agent at x 300, z 400 it is
    // 141.4 + 500 = 641.4 units.
    const float anywhere = glm::length(areaMax - areaMin) + glm::length(Vec2(at.x, at.z));
    if (!mesh_->ClosestPoint(at, kSnapReach, &onMesh) && !mesh_->ClosestPoint(at, anywhere, &onMesh)) return false;
    NavMeshAgent& a = *m.agent;
    dtCrowdAgentParams params{};
    params.radius = std::min(a.radius, settings.agentRadius);
    params.height = settings.agentHeight;
    params.maxAcceleration = std::max(a.acceleration, 0.f);
    params.maxSpeed = std::max(a.speed, 0.f);
    params.collisionQueryRange = params.radius * 12.f;
    params.pathOptimizationRange = params.radius * 30.f;
    params.separationWeight = 2.f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.obstacleAvoidanceType = 3;
    const float p[3] = {onMesh.x, onMesh.y, onMesh.z};
    m.index = crowd_->addAgent(p, &params);
    if (m.index < 0) return false;
    m.written = Vec3(onMesh.x, at.y, onMesh.z);
    m.agent->transform().setPosition(m.written);
    // The new crowd agent knows no target or stop, so sync must send them again.
    m.targetSent = false;
    m.stoppedSent = false;
    return true;
}

void NavMeshSurface::sync(Member& m) {
    NavMeshAgent& a = *m.agent;
    const Vec3 now = a.transform().position();
    // A start, a warp or a move by game code: the crowd takes the agent where it now stands.
    if (m.index < 0 || glm::length(Vec2(now.x - m.written.x, now.z - m.written.z)) > kMovedBySomeoneElse) {
        if (!place(m, now)) return;
    }
    // Starting from the crowd's own copy keeps the flags and ranges set in place; only what game
    // code may change is refreshed.
    dtCrowdAgentParams params = crowd_->getAgent(m.index)->params;
    params.maxSpeed = std::max(a.speed, 0.f);
    params.maxAcceleration = std::max(a.acceleration, 0.f);
    params.radius = std::min(std::max(a.radius, 0.01f), settings.agentRadius);
    crowd_->updateAgentParameters(m.index, &params);

    if (!a.hasPath() || a.isStopped()) {
        // One request for zero velocity holds until it is replaced. Clearing targetSent below
        // makes a resume send the same destination again, since the stop took its place in the
        // crowd.
        if (!m.stoppedSent) {
            const float zero[3] = {0, 0, 0};
            crowd_->requestMoveVelocity(m.index, zero);
            m.stoppedSent = true;
        }
        m.targetSent = false;
        return;
    }
    m.stoppedSent = false;
    if (m.targetSent && m.target == a.destination()) return;
    // Half sizes of the search box, so 12 units to either side. It is centred at groundY because a
    // destination's own height plays no part.
    const float extents[3] = {kSnapReach, settings.agentHeight * 2.f, kSnapReach};
    const Vec3 d = a.destination();
    const float at[3] = {d.x, groundY, d.z};
    dtPolyRef ref = 0;
    float nearest[3];
    const dtQueryFilter* filter = crowd_->getFilter(0);
    if (dtStatusSucceed(mesh_->detourQuery()->findNearestPoly(at, extents, filter, &ref, nearest)) && ref)
        crowd_->requestMoveTarget(m.index, ref, nearest);
    // Kept as asked, not as snapped, and even when nothing was found, so an unchanged destination
    // is not searched for again every frame.
    m.target = d;
    m.targetSent = true;
}

void NavMeshSurface::OnLateUpdate() {
    if (!crowd_) return;
    const float dt = engine().time().deltaTime;
    // A destroyed agent's reference reads as null. Such members go first because the loops below
    // use the pointer unchecked.
    std::erase_if(members_, [this](const Member& m) {
        if (m.agent) return false;
        if (m.index >= 0) crowd_->removeAgent(m.index);
        return true;
    });
    for (auto& m : members_) {
        NavMeshAgent* a = m.agent.get();
        if (!a->enabled() || !a->object().activeInHierarchy()) continue;
        sync(m);
    }
    if (dt <= 0.f) return;
    crowd_->update(dt, nullptr);
    for (auto& m : members_) {
        NavMeshAgent* a = m.agent.get();
        if (m.index < 0 || !a->enabled() || !a->object().activeInHierarchy()) continue;
        const dtCrowdAgent* c = crowd_->getAgent(m.index);
        Transform& t = a->transform();
        const Vec3 at = t.position();
        Vec3 velocity(c->vel[0], 0.f, c->vel[2]);
        if (a->isStopped() || !a->hasPath()) velocity = Vec3(0);
        a->velocity_ = velocity;
        const Vec3 next(c->npos[0], at.y, c->npos[2]);
        t.setPosition(next);
        m.written = next;
        // Distance left along the path: through the corners the crowd steers by, then on.
        float left = 0.f;
        Vec3 from(next.x, 0, next.z);
        for (int k = 0; k < c->ncorners; ++k) {
            const Vec3 corner(c->cornerVerts[k * 3], 0, c->cornerVerts[k * 3 + 2]);
            left += glm::length(corner - from);
            from = corner;
        }
        const Vec3 goal(a->destination().x, 0, a->destination().z);
        // The crowd knows only the next few corners. If the last is not the path's end, the rest
        // is counted as a straight line: from (0, 0) through (3, 0) and (3, 4) to a goal at (3,
        // 10) gives 3 + 4 + 6 = 13. Bends beyond the known corners make the true way longer.
        if (c->ncorners == 0 || !(c->cornerFlags[c->ncorners - 1] & DT_STRAIGHTPATH_END))
            left += glm::length(goal - from);
        a->remaining_ = a->hasPath() ? left : 0.f;
        // Near standstill the direction of the velocity is noise, so the heading is left alone.
        if (a->updateRotation && glm::length(velocity) > 1e-3f && a->angularSpeed > 0.f) {
            const Quat rotation = t.rotation();
            if (!m.headingKnown || std::memcmp(&rotation, &m.headingOf, sizeof rotation) != 0) {
                m.heading = ToEulerDegrees(rotation).y;
                m.headingOf = rotation;
                m.headingKnown = true;
            }
            const float currentYaw = m.heading;
            // remainder picks the shorter way round: from 350 to 10 the difference of -340 becomes
            // 20. At 120 degrees per second and a 0.02 s frame the turn is cut to 2.4, giving
            // 352.4.
            float delta = std::remainder(Yaw(velocity) - currentYaw, 360.f);
            const float maxTurn = a->angularSpeed * dt;
            delta = std::clamp(delta, -maxTurn, maxTurn);
            const float yaw = currentYaw + delta;
            if (!m.turnKnown || std::memcmp(&yaw, &m.turnedTo, sizeof yaw) != 0) {
                m.turnedRotation = EulerDegrees(Vec3(0.f, yaw, 0.f));
                m.turnedTo = yaw;
                m.turnKnown = true;
            }
            t.setRotation(m.turnedRotation);
        }
    }
}

void NavMeshSurface::OnDestroy() {
    ActiveListOf(*this).Remove(this, activeSlot_);
    // Agents may outlive the surface, so their pointers to it are cleared.
    for (auto& m : members_)
        if (auto* a = m.agent.get()) a->surface_ = nullptr;
    members_.clear();
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
}

}  // namespace platform
