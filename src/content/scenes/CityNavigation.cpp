/*
 * Creates a navigation surface covering the whole city plan, fills in its area and agent settings
 * from the tunables, and bakes it at once.
 */
#include "content/scenes/CityNavigation.h"

#include "content/Layers.h"
#include "platform/navigation/NavMeshSurface.h"

namespace game {

platform::NavMeshSurface& BakeCityNavigation(platform::Engine& engine, const Content& content, const CityPlan& plan) {
    const auto& t = content.tunables;
    auto& object = engine.CreateObject("NavMesh");
    auto* surface = object.AddComponent<platform::NavMeshSurface>();
    // Vec2's second component holds z here; half extents of 200 and 100 give an area 400 by 200
    // centred on the origin.
    surface->areaMin = platform::Vec2(-plan.halfExtentX, -plan.halfExtentZ);
    surface->areaMax = platform::Vec2(plan.halfExtentX, plan.halfExtentZ);
    surface->groundY = plan.ground.position.y;
    // Bots go around buildings; props they walk through or swallow.
    surface->obstacleLayers = LayerBit(kLayerBuildings);
    surface->settings.cellSize = t.Float("NavMesh", "cellSize");
    surface->settings.agentRadius = t.Float("NavMesh", "agentRadius");
    surface->settings.agentHeight = t.Float("NavMesh", "agentHeight");
    surface->maxAgents = t.Int("NavMesh", "maxAgents");
    // Baked last, once the area, layers and cell settings above are in place.
    surface->BuildNavMesh();
    return *surface;
}

}  // namespace game
