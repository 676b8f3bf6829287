#pragma once
// Parts of the play scenes that belong to the arena's behaviours: the floating points label,
// the camera's trigger volume and the walkers' path set-up.
#include "core/Content.h"
#include "core/CityPlan.h"
#include "platform/Engine.h"
#include "platform/Prefab.h"

namespace game {

// The "+N" label a swallow shows over the player's slime.
platform::Prefab PointLabelTemplate(const Content& content);

// The trigger volume around the camera that turns obstacles it touches see-through.
void AddCameraTrigger(platform::Engine& engine, const Content& content, platform::SceneObject& camera);

// Makes a car or pedestrian of the plan a path walker with its look-ahead marker.
void MakeWalker(platform::Engine& engine, platform::SceneObject& mover, const PlanMover& plan);

}  // namespace game
