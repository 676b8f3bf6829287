#pragma once
// The play scene's navigation mesh, baked from the city's buildings as the scene is built.
#include "content/CityPlan.h"
#include "content/Content.h"
#include "platform/Engine.h"

namespace platform {
class NavMeshSurface;
}

namespace game {

platform::NavMeshSurface& BakeCityNavigation(platform::Engine& engine, const Content& content, const CityPlan& plan);

}  // namespace game
