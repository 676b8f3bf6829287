#pragma once
// Baked navigation meshes kept in files between launches. A bake costs a noticeable part of
// loading a large scene, and the same inputs always give the same mesh, so a launch that
// finds a file made from exactly its inputs loads that instead. The file names everything
// that went into the bake by one key: the ground, every obstacle, the settings, and the
// programs that bake (this one and the navigation libraries, by path, size and change time),
// so a changed scene or an updated program never gets an old mesh; it bakes afresh and
// replaces the file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/NavMesh.h"

namespace platform {

// Provided to an engine whose scenes may keep their meshes: the folder they go in.
struct NavMeshCacheFolder {
    std::string path;
};

std::uint64_t NavMeshBakeKey(const NavMeshBuildSettings& settings, Vec2 areaMin, Vec2 areaMax, float groundY,
                             const std::vector<NavObstacle>& obstacles);

// The mesh kept at path under key. Null when there is none; `why` then tells what was wrong
// with the file, and stays empty when there simply is no file yet.
std::unique_ptr<NavMesh> LoadNavMeshCache(const std::string& path, std::uint64_t key,
                                          const NavMeshBuildSettings& settings, std::string* why);

// Writes the mesh to path under key, whole or not at all (a crash midway leaves the old file).
bool SaveNavMeshCache(const std::string& path, std::uint64_t key, const NavMesh& mesh, std::string* why);

}  // namespace platform
