#include "scenes/PauseMenu.h"
#include "scenes/BrawlerScene.h"

#include "arena/playerFollower.h"
#include "brawler/BrawlerLayers.h"
#include "brawler/EnemyDoor.h"
#include "brawler/EnemyScript.h"
#include "brawler/Gameplay.h"
#include "brawler/Player.h"
#include "brawler/breakingScript.h"
#include "scenes/BrawlerHud.h"
#include "scenes/BrawlerTemplates.h"
#include "scenes/SceneKit.h"
#include "scenes/SharedObjects.h"
#include "platform/BuildFlags.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/CameraBrain.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/VirtualCamera.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Slider.h"
#include "round/GameManagerScript.h"

namespace game {

using platform::PrimitiveMesh;
using platform::SceneObject;
using platform::Vec3;

namespace {

// A box standing on the ground: position is its bottom centre.
SceneObject& Block(platform::Engine& engine, SceneObject* parent, const std::string& name, Vec3 bottomCentre, Vec3 size,
                   platform::MaterialPtr material) {
    auto& o = engine.CreateObject(name, parent);
    o.transform().setLocalPosition(bottomCentre + Vec3(0, size.y * 0.5f, 0));
    o.AddComponent<platform::BoxCollider>(Vec3(0), size);
    auto& mesh = engine.CreateObject("Mesh", &o);
    mesh.transform().setLocalScale(size);
    mesh.AddComponent<platform::MeshRenderer>(PrimitiveMesh::Box, std::move(material));
    return o;
}

// A dividing wall across the arena at z, open in the middle for a gate.
void Divider(platform::Engine& engine, SceneObject& arena, const BrawlerArena& a, float z, const std::string& name,
             platform::MaterialPtr material) {
    const float side = (a.width - a.gateWidth) / 2.f;
    Block(engine, &arena, name + "West", Vec3(-a.width / 2 + side / 2, 0, z), Vec3(side, a.wallHeight, 1), material);
    Block(engine, &arena, name + "East", Vec3(a.width / 2 - side / 2, 0, z), Vec3(side, a.wallHeight, 1), material);
}

}  // namespace

void BuildBrawlerScene(platform::Engine& engine, const Content& content) {
    BuildPauseMenu(engine, content, /*inRound=*/true);
    BuildPersistentManagers(engine, content);
    auto& results = BuildSceneManagers(engine, content);
    const BrawlerArena& a = content.brawler.arena;
    auto templates = MakeBrawlerTemplates(content);

    // --- the arena: the player's field, the fighting ground and the enemies' pen ---
    auto& arena = engine.CreateObject("Arena");
    const float north = a.fightLength + a.penLength;
    const float length = a.fieldLength + north;
    const float mid = (north - a.fieldLength) / 2.f;
    auto& floor = engine.CreateObject("ArenaFloor", &arena);
    floor.transform().setLocalPosition(Vec3(0, -0.5f, mid));
    floor.AddComponent<platform::BoxCollider>(Vec3(0), Vec3(a.width + 4.f, 1.f, length + 4.f));
    auto stone = ColorMaterial(engine, a.wallColor, 0.15f);
    Block(engine, &arena, "WallWest", Vec3(-a.width / 2 - 0.5f, 0, mid), Vec3(1, a.wallHeight, length + 2), stone);
    Block(engine, &arena, "WallEast", Vec3(a.width / 2 + 0.5f, 0, mid), Vec3(1, a.wallHeight, length + 2), stone);
    Block(engine, &arena, "WallSouth", Vec3(0, 0, -a.fieldLength - 0.5f), Vec3(a.width, a.wallHeight, 1), stone);
    Block(engine, &arena, "WallNorth", Vec3(0, 0, north + 0.5f), Vec3(a.width, a.wallHeight, 1), stone);
    Divider(engine, arena, a, 0.f, "GateWall", stone);
    Divider(engine, arena, a, a.fightLength, "PenWall", stone);
    // The pen is as wide as its gate, so every enemy that leaves it goes through the gate.
    const float penSide = (a.width - a.gateWidth) / 2.f;
    for (int side : {-1, 1}) {
        Block(engine, &arena, side < 0 ? "PenWest" : "PenEast",
              Vec3(side * (a.width / 2 - penSide / 2), 0, a.fightLength + a.penLength / 2),
              Vec3(penSide, a.wallHeight, a.penLength), stone);
    }

    auto gateMaterial = ColorMaterial(engine, a.gateColor, 0.25f);
    // The player's gate: it sinks into the ground when the monster reaches its last stage.
    auto& door1 = Block(engine, &arena, "1Door", Vec3(0, 0, 0), Vec3(a.gateWidth, a.wallHeight, 0.8f), gateMaterial);
    auto* gateTween = door1.AddComponent<platform::TweenAnimation>();
    gateTween->endValue = Vec3(0, -a.wallHeight - 0.1f, 0);
    gateTween->duration = a.gateSeconds;
    gateTween->ease = platform::Ease::InOutQuad;
    // The enemies' gate: two high, standing at height 1 and sinking to -1. Its trigger is
    // taller than the door so that it still meets the enemies walking over it when sunk.
    auto& door2 = engine.CreateObject("2Door", &arena);
    door2.setLayer(kIgnoreRaycastLayer);
    door2.transform().setLocalPosition(Vec3(0, EnemyDoor::kClosedHeight, a.fightLength));
    door2.AddComponent<platform::BoxCollider>(Vec3(0), Vec3(a.gateWidth, 4.f, 1.2f))->setIsTrigger(true);
    auto* enemyDoor = door2.AddComponent<EnemyDoor>();
    // The door's solid part; the trigger alone would let the enemies walk through it.
    engine.CreateObject("Blocker", &door2).AddComponent<platform::BoxCollider>(Vec3(0), Vec3(a.gateWidth, 2.f, 0.6f));
    auto& doorMesh = engine.CreateObject("Mesh", &door2);
    doorMesh.transform().setLocalScale(Vec3(a.gateWidth, 2.f, 0.6f));
    doorMesh.AddComponent<platform::MeshRenderer>(PrimitiveMesh::Box, gateMaterial);

    auto& waypoints = engine.CreateObject("WayPoints");
    std::vector<platform::Ref<SceneObject>> points;
    for (std::size_t k = 0; k < a.wayPoints.size(); ++k) {
        auto& w = engine.CreateObject("WayPoint" + std::to_string(k), &waypoints);
        w.setTag("WayPoint");
        w.setLayer(kIgnoreRaycastLayer);
        w.transform().setLocalPosition(ToVec3(a.wayPoints[k]));
        w.AddComponent<platform::SphereCollider>(Vec3(0, 0.5f, 0), 1.f)->setIsTrigger(true);
        points.emplace_back(&w);
    }

    // A development build has a debris pit in the field's corner for tuning the debris: hold A
    // and it swallows loose pieces, press G and it grows.
    if (platform::kDevelopmentBuild) {
        auto& pit = engine.CreateObject("Absorber", &arena);
        pit.transform().setLocalPosition(Vec3(-a.width / 2 + 3.f, 0.5f, -a.fieldLength + 3.f));
        pit.AddComponent<platform::SphereCollider>(Vec3(0), 1.2f)->setIsTrigger(true);
        pit.AddComponent<platform::MeshRenderer>(PrimitiveMesh::Sphere,
                                                 ColorMaterial(engine, {0.15f, 0.1f, 0.25f, 1}, 0.8f));
        pit.AddComponent<breakingScript>();
    }

    auto& sun = engine.CreateObject("Sun");
    sun.transform().LookAt(glm::normalize(ToVec3(a.sunDirection)));
    sun.AddComponent<platform::Light>(platform::LightType::Directional, ToColor(a.sunColor), a.sunIntensity);

    // --- cameras: an overview until the first tap, then the follow camera ---
    auto& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.AddComponent<platform::Camera>()->fieldOfView = 60.f;
    cameraObject.AddComponent<platform::CameraBrain>();
    cameraObject.transform().setPosition(ToVec3(a.firstCamPosition));
    cameraObject.transform().LookAt(ToVec3(a.firstCamLookAt));
    auto& firstCam = engine.CreateObject("FirstCam");
    firstCam.transform().setPosition(ToVec3(a.firstCamPosition));
    firstCam.transform().LookAt(ToVec3(a.firstCamLookAt));
    firstCam.AddComponent<platform::VirtualCamera>()->priority = 20;
    auto& rig = engine.CreateObject("CameraRig");
    auto* follower = rig.AddComponent<playerFollower>();
    follower->lerpValue = a.followLerp;
    follower->PresetOffset = ToVec3(a.playCamOffset);
    // The monster is made where the rig stands, so the rig waits at the start point.
    rig.transform().setPosition(ToVec3(a.playerStart));
    auto& secondCam = engine.CreateObject("SecondCam", &rig);
    secondCam.transform().setLocalRotation(
        glm::quatLookAtLH(glm::normalize(Vec3(0, -follower->PresetOffset.y, follower->PresetOffset.z)), Vec3(0, 1, 0)));
    secondCam.AddComponent<platform::VirtualCamera>()->priority = 9;

    BuildBrawlerHud(engine, content, results);

    // --- the mode ---
    auto* gameplay = results.object().AddComponent<Gameplay>();
    gameplay->levelM = results.levelManager;
    gameplay->PlayerFollower = follower;
    gameplay->enemyDoor = enemyDoor;
    gameplay->wayPoints = points;
    gameplay->autoSendEnemy = content.brawler.gameplay.autoSendEnemy;
    gameplay->numberOfEnemiesToSend = content.brawler.gameplay.numberOfEnemiesToSend;
    gameplay->findTemplate = [templates](const std::string& name) { return templates->Find(name); };
    gameplay->setupOnStart = true;
    auto monster = [&](BrawlerElement element) {
        const BrawlerMonster* m = content.brawler.Monster(element);
        const platform::Prefab* p = m ? templates->Find(m->name) : nullptr;
        return p ? *p : platform::Prefab{};
    };
    gameplay->FirePlayer = monster(BrawlerElement::Fire);
    gameplay->IcePlayer = monster(BrawlerElement::Water);
    gameplay->EarthPlayer = monster(BrawlerElement::Earth);
    gameplay->AirPlayer = monster(BrawlerElement::Air);

    // The wiring of the level. When the player's gate opens, the monster's health bar shows
    // (from then on it can die), the goal line goes, the enemies' gate opens and the whole
    // pen is sent out.
    platform::Ref<Gameplay> mode = gameplay;
    gateTween->onPlay.AddListener([mode] {
        auto* g = mode.get();
        if (!g) return;
        if (auto* p = g->_player.get())
            if (auto* bar = p->PlayerHealthBar.get()) bar->object().SetActive(true);
        if (auto* goal = g->engine().Find("Goal")) goal->SetActive(false);
        g->OpenIoDoorForEnemy();
        for (auto& enemy : g->Enemies)
            if (auto* e = enemy.get()) e->chaseMode = true;
    });
}

}  // namespace game
