#include "scenes/CityNavigation.h"

#include <algorithm>
#include <string>

#include "core/Layers.h"
#include "platform/navigation/NavMeshSurface.h"

namespace game {

platform::NavMeshSurface& BakeCityNavigation(platform::Engine& engine, const Content& content, const CityPlan& plan,
                                             int buildIndex) {
    const auto& t = content.tunables;
    auto& object = engine.CreateObject("NavMesh");
    auto* surface = object.AddComponent<platform::NavMeshSurface>();
    // The walkable ground reaches out to the walls around the city, beyond the outer streets,
    // whose crossings are wander points as well.
    platform::Vec2 inner(plan.halfExtentX, plan.halfExtentZ);
    for (const auto& wall : plan.boundary) {
        if (wall.size.x < wall.size.z && wall.position.x > 0)
            inner.x = std::max(inner.x, wall.position.x - wall.size.x / 2);
        if (wall.size.z < wall.size.x && wall.position.z > 0)
            inner.y = std::max(inner.y, wall.position.z - wall.size.z / 2);
    }
    surface->areaMin = -inner;
    surface->areaMax = inner;
    surface->groundY = plan.ground.position.y;
    // Bots go around buildings; props they walk through or swallow.
    surface->obstacleLayers = LayerBit(kLayerBuildings);
    surface->settings.cellSize = t.NavMesh.cellSize;
    surface->settings.agentRadius = t.NavMesh.agentRadius;
    surface->settings.agentHeight = t.NavMesh.agentHeight;
    surface->maxAgents = t.NavMesh.maxAgents;
    surface->cacheName = "city-" + std::to_string(buildIndex) + ".navmesh";
    surface->BuildNavMesh();
    return *surface;
}

}  // namespace game
