/*
 * Supplies three pieces of the play scenes: a template for a floating text label, a trigger sphere
 * hung on the camera, and the conversion of an existing object into a path walker. The label and
 * the walker's marker are not built here but later, when their templates run, so each lambda has
 * to carry or create what it needs.
 */
#include "scenes/ArenaParts.h"

#include "arena/CameraCollusion.h"
#include "arena/MyNpc.h"
#include "arena/ShowPointsAdding.h"
#include "core/Layers.h"
#include "scenes/SceneKit.h"
#include "platform/navigation/PathFollower.h"
#include "platform/physics/SphereCollider.h"
#include "platform/ui/Text.h"

namespace game {

platform::Prefab PointLabelTemplate(const Content& content) {
    // Copied out as plain floats so that the lambda's by-value capture holds five numbers, and the
    // template doesn't need the content to stay alive.
    const auto& t = content.tunables;
    const float xoffset = t.ShowPointsAdding.Xoffset;
    const float offsetY = t.ShowPointsAdding.OffsetY;
    const float rise = t.ShowPointsAdding.riseUnits;
    const float lifetime = t.ShowPointsAdding.lifetime;
    const float fontSize = t.ShowPointsAdding.fontSize;
    return {"PointObj", [=](platform::Engine& engine, platform::SceneObject* parent) -> platform::SceneObject& {
                auto& label = MakeLabel(engine, *parent, "PointObj", {0.5f, 0.5f}, {0, 0},
                                        {fontSize * 5.f, fontSize * 1.4f}, "", fontSize,
                                        platform::Color::Hex(0xffe14d));
                auto* points = label.object().AddComponent<ShowPointsAdding>();
                points->PointText = &label;
                points->Offset = platform::Vec3(0, offsetY, 0);
                points->Xoffset = xoffset;
                points->riseUnits = rise;
                points->lifetime = lifetime;
                return label.object();
            }};
}

void AddCameraTrigger(platform::Engine& engine, const Content& content, platform::SceneObject& camera) {
    auto& volume = engine.CreateObject("CameraCollusion", &camera);
    volume.setLayer(kLayerCamera);
    // Centred on the volume, which is the camera's child, so the sphere travels with the camera.
    volume.AddComponent<platform::SphereCollider>(platform::Vec3(0), content.tunables.CameraCollusion.radius)
        ->setIsTrigger(true);
    volume.AddComponent<CameraCollusion>();
}

void MakeWalker(platform::Engine& engine, platform::SceneObject& mover, const PlanMover& plan) {
    (void)engine;
    // The follower is optional: an object without one still becomes a MyNpc, and only the turning
    // along the path is switched off here.
    if (auto* follower = mover.GetComponent<platform::PathFollower>()) follower->faceDirection = false;
    auto* npc = mover.AddComponent<MyNpc>();
    npc->isPeople = plan.isPeople;
    npc->Xoffset = plan.Xoffset;
    npc->TolookAtTemplate = {"TolookAt",
                             [](platform::Engine& e, platform::SceneObject* parent) -> platform::SceneObject& {
                                 auto& marker = e.CreateObject("TolookAt", parent);
                                 marker.AddComponent<platform::PathFollower>()->faceDirection = false;
                                 return marker;
                             }};
}

}  // namespace game
