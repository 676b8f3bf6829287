#pragma once
// A navigation mesh over flat ground with box-shaped obstacles standing on it, baked with
// Recast and queried with Detour. The walkable area keeps the agent radius away from every
// obstacle, so an agent's centre that stays on the mesh never clips a wall.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace platform {

struct NavMeshBuildSettings {
    float cellSize = 0.5f;    // horizontal voxel size, world units
    float cellHeight = 0.2f;  // vertical voxel size
    float agentRadius = 1.f;  // kept clear around every obstacle
    float agentHeight = 2.f;
    float agentMaxClimb = 0.4f;
    float maxEdgeLength = 0.f;  // 0: edges are not split; long edges cost nothing on flat ground
    float maxSimplificationError = 1.3f;
    float minRegionSize = 8.f;  // cells per side of the smallest island kept
};

// An obstacle's footprint on the ground: four corners in order around it (x, z), and its
// height range.
struct NavObstacle {
    std::array<Vec2, 4> corners;
    float bottom = 0.f;
    float top = 1.f;
};

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Bakes the ground rectangle from areaMin to areaMax (x, z) at height groundY, with the
    // obstacles cut out. Returns null and sets error when Recast or Detour cannot build it.
    static std::unique_ptr<NavMesh> Bake(const NavMeshBuildSettings& settings, Vec2 areaMin, Vec2 areaMax,
                                         float groundY, const std::vector<NavObstacle>& obstacles, std::string* error);

    // A mesh from tile data as Bake made it (a copy kept on disk, say). Returns null and sets
    // error when the data does not hold together as a tile: Detour itself trusts it blindly.
    static std::unique_ptr<NavMesh> FromTileData(const NavMeshBuildSettings& settings, std::vector<unsigned char> data,
                                                 std::string* error);

    // The nearest point on the mesh within `reach` horizontally; false when there is none.
    bool ClosestPoint(const Vec3& point, float reach, Vec3* onMesh) const;
    // Corner points of the shortest path from start to end (both snapped to the mesh), the
    // end included. False when either end is off the mesh or no path joins them.
    bool FindPath(const Vec3& start, const Vec3& end, std::vector<Vec3>* corners) const;

    int polygonCount() const { return polygons_; }
    const NavMeshBuildSettings& settings() const { return settings_; }
    dtNavMesh* detourMesh() const { return mesh_; }
    dtNavMeshQuery* detourQuery() const { return query_; }
    // The tile as the bake made it, before Detour linked it in place: all a copy must keep.
    const std::vector<unsigned char>& tileData() const { return tileData_; }

private:
    NavMesh() = default;

    NavMeshBuildSettings settings_;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    int polygons_ = 0;
    std::vector<unsigned char> tileData_;
};

}  // namespace platform
