#pragma once
// The navigation of a scene: bakes a NavMesh from the scene's static box colliders on the
// chosen layers, and moves every NavMeshAgent of the scene over it as one Detour crowd, so
// that agents path around obstacles and steer around each other.
//
// The crowd steps after every behaviour's per-frame hook, so speeds, destinations and stops
// that game code sets in a frame take effect in that frame's move.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ActiveList.h"
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/navigation/NavMesh.h"

class dtCrowd;

namespace platform {

class NavMeshAgent;

class NavMeshSurface : public Behaviour {
    PLATFORM_CLASS(NavMeshSurface)
public:
    NavMeshSurface();
    ~NavMeshSurface() override;

    // The ground rectangle the mesh covers (x, z) and its height.
    Vec2 areaMin{-50, -50};
    Vec2 areaMax{50, 50};
    float groundY = 0.f;
    // Non-trigger box colliders on these layers are cut out of the walkable ground.
    std::uint32_t obstacleLayers = 0xffffffffu;
    NavMeshBuildSettings settings;
    int maxAgents = 64;
    // The file name the baked mesh is kept under when the engine provides a NavMeshCacheFolder;
    // empty: baked every time.
    std::string cacheName;

    // Bakes the mesh from the colliders in the scene now (or loads the copy kept from an
    // earlier bake of exactly the same inputs). False (with a log line) when it
    // cannot; agents then walk straight to their destinations.
    bool BuildNavMesh();
    const NavMesh* navMesh() const { return mesh_.get(); }
    int obstacleCount() const { return obstacles_; }
    // Whether the last BuildNavMesh loaded a kept copy instead of baking.
    bool loadedFromCache() const { return fromCache_; }

    // The surface of the agent's scene, if it has an enabled one with a baked mesh.
    static NavMeshSurface* For(const NavMeshAgent& agent);

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    friend class NavMeshAgent;
    friend class ActiveList<NavMeshSurface>;
    struct Member {
        Ref<NavMeshAgent> agent;
        int index = -1;
        Vec3 written{0, 0, 0};  // where the crowd last put it, to notice moves by others
        Vec3 target{0, 0, 0};
        bool targetSent = false;
        bool stoppedSent = false;
        // An agent that keeps its heading is turned to the same rotation frame after frame:
        // the heading read from that rotation, and the rotation made from that heading, are
        // kept with the bits they came from.
        Quat headingOf{0, 0, 0, 0};
        float heading = 0;
        float turnedTo = 0;
        Quat turnedRotation{0, 0, 0, 0};
        bool headingKnown = false, turnKnown = false;
    };

    void join(NavMeshAgent& agent);
    void leave(NavMeshAgent& agent);
    bool place(Member& m, const Vec3& at);
    void sync(Member& m);
    Member* find(const NavMeshAgent& agent);

    std::unique_ptr<NavMesh> mesh_;
    dtCrowd* crowd_ = nullptr;
    std::vector<Member> members_;
    int obstacles_ = 0;
    bool fromCache_ = false;
    // Agents look their surface up every frame until they find one (always, in a scene that
    // has none), so the engine keeps the enabled surfaces at hand instead of a scene walk.
    std::size_t activeSlot_ = ActiveList<NavMeshSurface>::npos;
};

}  // namespace platform
