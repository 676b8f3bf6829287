#pragma once
// The play scene's navigation mesh, baked from the city's buildings as the scene is built.
#include "core/CityPlan.h"
#include "core/Content.h"
#include "platform/Engine.h"

namespace platform {
class NavMeshSurface;
}

namespace game {

// The mesh is kept between launches under a name of the scene's own (see NavMeshCache.h)
// when the game keeps navigation meshes at all.
platform::NavMeshSurface& BakeCityNavigation(platform::Engine& engine, const Content& content, const CityPlan& plan,
                                             int buildIndex);

}  // namespace game
