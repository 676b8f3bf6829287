/*
 * Builds the arena scene from a plan generated out of the city content's arena parameters.
 * Managers come first, then the floor, walls, doors and props under one root, then orbs, way
 * points, sun, camera and title. Solid pieces share one helper, so the drawn box and its collider
 * come from the same plan entry.
 */
#include "content/scenes/BrawlerScene.h"

#include "content/CityGenerator.h"
#include "content/scenes/SceneKit.h"
#include "content/scenes/SharedObjects.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Text.h"

namespace game {

using platform::MeshKind;
using platform::Vec3;

void BuildBrawlerScene(platform::Engine& engine, const Content& content) {
    BuildPersistentManagers(engine, content);
    BuildSceneManagers(engine, content);
    const ArenaPlan plan = CityGenerator(content.city).GenerateArena(content.city.arena);
    auto& library = platform::MaterialLibrary::Of(engine);

    auto& arena = engine.CreateObject("Arena");
    BuildBox(engine, &arena, plan.floor, MeshKind::Plane, library.Get("Pavement"));
    auto solid = [&](const PlanBox& box, MeshKind mesh) -> platform::SceneObject& {
        auto& o = BuildBox(engine, &arena, box, mesh, ColorMaterial(engine, box.color));
        // The centre is raised by half the height so that the collider starts at the object's
        // origin: a box 4 high gets its centre at 2 and spans 0 to 4.
        o.AddComponent<platform::BoxCollider>(Vec3(0, box.size.y * 0.5f, 0), ToVec3(box.size));
        return o;
    };
    for (const auto& wall : plan.walls) solid(wall, MeshKind::Box);
    solid(plan.door1, MeshKind::Box);
    solid(plan.door2, MeshKind::Box);
    // Built apart from the solid pieces because its collider is a trigger, which detects a body
    // passing through instead of blocking it.
    auto& gate = BuildBox(engine, &arena, plan.gateTrigger, MeshKind::Box, library.Get("SeeThrough"));
    gate.AddComponent<platform::BoxCollider>(Vec3(0, plan.gateTrigger.size.y * 0.5f, 0), ToVec3(plan.gateTrigger.size))
        ->setIsTrigger(true);
    for (const auto& box : plan.breakables) solid(box, MeshKind::Box);
    for (const auto& box : plan.obstacles) solid(box, MeshForKind(box.kind));

    static const platform::Color kElementColors[] = {platform::Color::Hex(0xff5a2a), platform::Color::Hex(0x3aa0ff),
                                                     platform::Color::Hex(0x8b5a2b), platform::Color::Hex(0xd8f3ff)};
    auto& orbs = engine.CreateObject("Elements", &arena);
    for (const auto& orb : plan.orbs) {
        auto& o = engine.CreateObject("Orb", &orbs);
        o.setTag(kTagElements);
        // The collider's radius of 0.5 scales to 0.4, so lifting the orb by 0.6 leaves its lowest
        // point 0.2 above the planned position.
        o.transform().setLocalPosition(ToVec3(orb.position) + Vec3(0, 0.6f, 0));
        o.transform().setLocalScale(Vec3(0.8f));
        // The mask keeps the index within the four colours: element 5 would take entry 1.
        auto material = library.Create("Element" + std::to_string(orb.element), kElementColors[orb.element & 3]);
        material->emission = kElementColors[orb.element & 3];
        o.AddComponent<platform::MeshRenderer>(MeshKind::Sphere, material);
        o.AddComponent<platform::SphereCollider>(Vec3(0), 0.5f)->setIsTrigger(true);
    }
    auto& waypoints = engine.CreateObject(plan.enemyWayPoints.name.empty() ? "WayPoints" : plan.enemyWayPoints.name);
    for (const auto& point : plan.enemyWayPoints.children) {
        auto& w = engine.CreateObject(point.name, &waypoints);
        w.setTag(kTagWayPoint);
        w.transform().setLocalPosition(ToVec3(point.position));
    }

    auto& sun = engine.CreateObject("Sun");
    // The direction is used as a point to look at, which aims the light along it only while this
    // object stays at the origin.
    sun.transform().LookAt(ToVec3(plan.sun.direction));
    sun.AddComponent<platform::Light>(platform::LightType::Directional, ToColor(plan.sun.color), plan.sun.intensity);

    auto& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.AddComponent<platform::Camera>();
    // The position is set before the aim, since LookAt works from where the camera stands.
    cameraObject.transform().setPosition(ToVec3(plan.secondCam));
    cameraObject.transform().LookAt(ToVec3(plan.playerStart));

    auto& ui = MakeCanvas(engine, "BrawlerCanvas", 2);
    MakeLabel(engine, ui, "Title", {0.5f, 1}, {0, -120}, {900, 120}, content.texts.labels.brawlerTitle, 80);
}

}  // namespace game
