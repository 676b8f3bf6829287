#include "scenes/PauseMenu.h"
#include "scenes/PlayScene.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "arena/JoystickPlayerController.h"
#include "arena/MakeTransparent.h"
#include "arena/playerFollower.h"
#include "arena/slimeCharacter.h"
#include "content/CityGenerator.h"
#include "core/GameContext.h"
#include "core/Layers.h"
#include "scenes/ArenaParts.h"
#include "scenes/CityNavigation.h"
#include "scenes/ReplayButton.h"
#include "scenes/ResultRewards.h"
#include "scenes/RoundHud.h"
#include "content/Models.h"
#include "scenes/SceneKit.h"
#include "scenes/SharedObjects.h"
#include "scenes/SlimeBuilder.h"
#include "core/SaveKeys.h"
#include "economy/UpgradeManager.h"
#include "platform/ClassInfo.h"
#include "platform/Log.h"
#include "platform/navigation/PathFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "arena/ShowPointsAdding.h"
#include "round/ArrowNames.h"
#include "round/ShowWith.h"
#include "arena/FaceArrowScript.h"
#include "arena/FaceToCam.h"
#include "round/FollowOnScreen.h"
#include "round/GameManagerScript.h"
#include "round/Leaderboard.h"
#include "round/LevelManageLogic.h"
#include "round/NightMode.h"
#include "round/ScoreBarInfo.h"
#include "round/stars.h"

namespace game {

using platform::Color;
using platform::PrimitiveMesh;
using platform::SceneObject;
using platform::Vec2;
using platform::Vec3;

namespace {

platform::Light& MakeSun(platform::Engine& engine, SceneObject* parent, const PlanLight& plan) {
    auto& sun = engine.CreateObject(plan.name.empty() ? "Sun" : plan.name, parent);
    const Vec3 dir = glm::normalize(ToVec3(plan.direction));
    sun.transform().LookAt(sun.transform().position() + dir);
    return *sun.AddComponent<platform::Light>(platform::LightType::Directional, ToColor(plan.color), plan.intensity);
}

// The walls around the city are solid to every slime. Slimes move by their own steering, not
// by the physics, so after every frame each one is kept within the walls' inner faces. It is a
// bound, not a push out of each wall: a long frame (a hitch on a slow phone) can carry a fast
// slime across a thin wall in one step, and it still ends up inside.
class CityWalls : public platform::Behaviour {
    PLATFORM_CLASS(CityWalls)
public:
    float halfX = 0.f, halfZ = 0.f;  // the inner faces of the walls, about the city's centre
    // The body's footprint where it meets the ground: its trigger sphere (radius half its
    // width, centre 0.4 of it up) cuts the ground in a circle of 0.3 of its width. Held that
    // far off, a grown slime still reaches what lies against the wall.
    static constexpr float kGroundReach = 0.3f;

    void OnLateUpdate() override {
        slimeCharacter* player = slimeCharacter::Player.get();
        if (!player || halfX <= 0.f || halfZ <= 0.f) return;
        Keep(*player);
        for (const auto& ref : player->slimeCharacters)
            if (auto* slime = ref.get(); slime && slime != player) Keep(*slime);
    }

private:
    void Keep(slimeCharacter& slime) const {
        if (!slime.object().activeInHierarchy()) return;
        const Vec3 at = slime.transform().position();
        const float r = kGroundReach * slime.widthScale();
        const float bx = std::max(0.f, halfX - r), bz = std::max(0.f, halfZ - r);
        const Vec3 kept(std::clamp(at.x, -bx, bx), at.y, std::clamp(at.z, -bz, bz));
        if (kept != at) slime.transform().setPosition(kept);
    }
};

const platform::ClassInfo& CityWalls::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<CityWalls>("CityWalls", &platform::Behaviour::StaticClass())
            .Field("halfX", &CityWalls::halfX)
            .Field("halfZ", &CityWalls::halfZ)
            .Build();
    return info;
}

struct City {
    SceneObject* wanderPoints = nullptr;
    SceneObject* playerWayPoints = nullptr;
    std::vector<Vec3> botStarts;
    std::vector<platform::Light*> suns;
    std::vector<SceneObject*> windowLights;
};

City BuildCity(platform::Engine& engine, const Content& content, const CityPlan& plan) {
    City city;
    auto& library = platform::MaterialLibrary::Of(engine);
    auto& root = engine.CreateObject("City");

    BuildBox(engine, &root, plan.ground, PrimitiveMesh::Plane, library.Get("Grass"));
    auto& roads = engine.CreateObject("Roads", &root);
    for (const auto& road : plan.roads)
        BuildBox(engine, &roads, road, PrimitiveMesh::Plane, ColorMaterial(engine, road.color));
    auto& walls = engine.CreateObject("Boundary", &root);
    auto* keeper = walls.AddComponent<CityWalls>();
    for (const auto& wall : plan.boundary) {
        auto& w = BuildBox(engine, &walls, wall, PrimitiveMesh::Box, ColorMaterial(engine, wall.color));
        w.AddComponent<platform::BoxCollider>(Vec3(0, wall.size.y * 0.5f, 0), ToVec3(wall.size));
        // The inner face of each wall, towards the centre.
        if (wall.size.x < wall.size.z)
            keeper->halfX = std::max(keeper->halfX, std::fabs(wall.position.x) - wall.size.x / 2.f);
        else
            keeper->halfZ = std::max(keeper->halfZ, std::fabs(wall.position.z) - wall.size.z / 2.f);
    }
    // Beyond the walls, out of every slime's reach: nothing there has a collider.
    auto& scenery = engine.CreateObject("Scenery", &root);
    for (const auto& piece : plan.scenery) {
        platform::MeshPtr mesh = piece.kind == "edge_water"  ? platform::Mesh::Get(PrimitiveMesh::Plane)
                                 : piece.kind == "edge_hill" ? platform::Mesh::Get(PrimitiveMesh::Sphere)
                                                             : MeshForKind(piece.kind);
        BuildBox(engine, &scenery, piece, std::move(mesh), ColorMaterial(engine, piece.color, 0.2f));
    }

    auto see = library.Get("SeeThrough");
    const float hidingHeight = content.tunables.MakeTransparent.minObstacleHeight;
    const float hidingWidth = content.tunables.MakeTransparent.minObstacleWidth;
    auto& buildings = engine.CreateObject("Buildings", &root);
    auto windowMaterial = library.Get("WindowLight");
    for (const auto& building : plan.buildings) {
        auto& b =
            BuildBox(engine, &buildings, building.box, models::Building(), ColorMaterial(engine, building.box.color));
        b.setLayer(kLayerBuildings);
        b.AddComponent<platform::BoxCollider>(Vec3(0, building.box.size.y * 0.5f, 0), ToVec3(building.box.size));
        b.AddComponent<MakeTransparent>()->transparentMaterial = see;
        // A window belongs to its building: it goes when the building is eaten, and it turns
        // see-through with it.
        for (const auto& light : building.windowLights) {
            auto& w = BuildBox(engine, &b, light, PrimitiveMesh::Quad, windowMaterial);
            w.transform().setPosition(ToVec3(light.position));
            w.transform().setEulerAngles({0, light.yaw, 0});
            auto* pane = w.AddComponent<MakeTransparent>();
            pane->transparentMaterial = see;
            pane->isWindow = true;
            w.SetActive(false);
            city.windowLights.push_back(&w);
        }
    }
    auto& windows = engine.CreateObject("StreetLights", &root);

    auto& props = engine.CreateObject("Props", &root);
    for (const auto& prop : plan.props) {
        auto& p = BuildBox(engine, &props, prop, MeshForKind(prop.kind), ColorMaterial(engine, prop.color));
        p.AddComponent<platform::BoxCollider>(Vec3(0, prop.size.y * 0.5f, 0), ToVec3(prop.size));
        // Cottages, barns, towers and big trees can hide the slime as well as a building can.
        if (prop.size.y >= hidingHeight && std::min(prop.size.x, prop.size.z) >= hidingWidth) {
            p.setLayer(kLayerObstacles);
            p.AddComponent<MakeTransparent>()->transparentMaterial = see;
        } else {
            p.setLayer(kLayerProps);
        }
    }

    // Cars and pedestrians run their looping paths.
    std::vector<std::shared_ptr<const platform::Path>> paths;
    for (const auto& path : plan.paths) {
        std::vector<Vec3> points;
        for (const auto& point : path.points) points.push_back(ToVec3(point));
        paths.push_back(std::make_shared<platform::Path>(std::move(points), path.closed));
    }
    auto& traffic = engine.CreateObject("Traffic", &root);
    auto addMover = [&](const PlanMover& mover) {
        if (mover.path < 0 || static_cast<std::size_t>(mover.path) >= paths.size()) return;
        auto& m =
            BuildBox(engine, &traffic, mover.box, MeshForKind(mover.box.kind), ColorMaterial(engine, mover.box.color));
        m.setTag(kTagCar);
        m.setLayer(kLayerWalkers);
        auto* box = m.AddComponent<platform::BoxCollider>(Vec3(0, mover.box.size.y * 0.5f, 0), ToVec3(mover.box.size));
        box->setIsTrigger(true);
        auto* follower = m.AddComponent<platform::PathFollower>();
        follower->path = paths[static_cast<std::size_t>(mover.path)];
        follower->followSpeed = mover.speed;
        follower->setStartPosition(mover.startShare);
        MakeWalker(engine, m, mover);
    };
    for (const auto& car : plan.cars) addMover(car);
    for (const auto& walker : plan.pedestrians) addMover(walker);

    auto& wander = engine.CreateObject(plan.wanderPoints.name.empty() ? kWanderPointsName : plan.wanderPoints.name);
    for (const auto& point : plan.wanderPoints.children) {
        auto& w = engine.CreateObject(point.name, &wander);
        w.setTag(kTagWayPoint);
        w.setLayer(kLayerWanderPoints);
        w.transform().setLocalPosition(ToVec3(point.position));
        w.AddComponent<platform::SphereCollider>(Vec3(0), 2.f)->setIsTrigger(true);
    }
    city.wanderPoints = &wander;

    auto& starts = engine.CreateObject(kPlayerWayPointsName);
    for (const auto& point : plan.playerWayPoints.children) {
        auto& s = engine.CreateObject(point.name, &starts);
        s.transform().setLocalPosition(ToVec3(point.position));
    }
    city.playerWayPoints = &starts;
    for (const auto& point : plan.botStarts.children) city.botStarts.push_back(ToVec3(point.position));

    auto& lights = engine.CreateObject("Lights");
    city.suns.push_back(&MakeSun(engine, &lights, plan.daySun));
    for (const auto& lamp : plan.streetLights) {
        auto& l = engine.CreateObject(lamp.name, &windows);
        l.transform().setLocalPosition(ToVec3(lamp.position));
        auto* light = l.AddComponent<platform::Light>(platform::LightType::Point, ToColor(lamp.color), lamp.intensity);
        light->range = lamp.range;
        l.SetActive(false);
        city.windowLights.push_back(&l);
    }
    if (plan.hasNightVariant) {
        auto& night = engine.CreateObject("NightLighting", &lights);
        auto* nightMode = night.AddComponent<NightMode>();
        for (auto* w : city.windowLights) nightMode->windowLights.emplace_back(w);
        for (auto* sun : city.suns) nightMode->directionalLights.emplace_back(sun);
        nightMode->lightColor = ToColor(plan.nightSun.color);
        nightMode->LightBrightness = plan.nightSun.intensity;
        // The night's own sky and moonlit ambient, shown with the lit windows: by day no
        // settings are active and the scene keeps its daylight look.
        if (const CitySceneParams* params = content.city.Scene(plan.buildIndex)) {
            auto& look = engine.CreateObject("NightLook", &night);
            look.SetActive(false);
            auto* settings = look.AddComponent<platform::RenderSettings>();
            settings->nightAmount = 1.f;
            settings->nightAmbientSky = ToColor(params->nightAmbient.sky);
            settings->nightAmbientGround = ToColor(params->nightAmbient.ground);
            settings->ambientIntensity = params->nightAmbient.intensity;
            settings->nightAmbientDim = 0.f;
            nightMode->windowLights.emplace_back(&look);
        }
    }
    return city;
}

// The dashed line along the edge of the Versus square, one mesh of low boxes lying on the
// ground. It starts hidden; the Versus round shows it.
SceneObject& BuildVersusBorder(platform::Engine& engine, const VersusBorderLook& look, float halfSize) {
    auto& border = engine.CreateObject("BorderDashLine");
    platform::MeshGeometry geometry;
    // Each side runs corner to corner with a dash at either end, the gaps spread evenly.
    const float side = 2.f * halfSize;
    const float period = look.dashLength + look.gapLength;
    const int dashes = std::max(2, static_cast<int>((side + look.gapLength) / period));
    const float dash = std::min(look.dashLength, side / static_cast<float>(dashes));
    const float step = (side - dash) / static_cast<float>(dashes - 1);
    for (int edge = 0; edge < 4; ++edge) {
        const bool alongX = edge < 2;
        const float across = (edge % 2 == 0 ? -1.f : 1.f) * halfSize;
        for (int k = 0; k < dashes; ++k) {
            const float along = -halfSize + dash / 2.f + step * static_cast<float>(k);
            const Vec3 centre = alongX ? Vec3(along, look.height / 2.f, across)
                                       : Vec3(across, look.height / 2.f, along);
            const Vec3 size = alongX ? Vec3(dash, look.height, look.width) : Vec3(look.width, look.height, dash);
            geometry.AddBox(centre, size);
        }
    }
    platform::MeshOptions options;
    options.groundShadow = false;
    auto material = std::make_shared<platform::Material>("VersusBorder", ToColor(look.color));
    const Color glow = ToColor(look.color);
    material->emission = Color(glow.r * look.glow, glow.g * look.glow, glow.b * look.glow, 0);
    border.AddComponent<platform::MeshRenderer>(platform::Mesh::Create("VersusBorder", std::move(geometry), options),
                                                std::move(material));
    border.SetActive(false);
    return border;
}

// Every slime wears a star rating over its name tag: the player's own medal stars, a random
// rating over each rival. The rating is a screen element, so it hangs on a small canvas of its
// own under the tag and follows the tag on screen.
void PlaceStarRatings(platform::Engine& engine, const Content& content, const std::vector<slimeCharacter*>& slimes) {
    const auto& colours = content.economy.starColors;
    constexpr float kStar = 40, kGap = 2;
    for (slimeCharacter* slime : slimes) {
        auto* tag = slime->object().GetComponentInChildren<FaceToCam>();
        if (!tag) continue;
        auto& canvas = engine.CreateObject("StarRating", &tag->object());
        canvas.AddComponent<platform::Canvas>()->sortOrder = 0;  // under every panel of the HUD
        auto& rating = MakeUi(engine, canvas, "Stars", kCenter, {0, 0}, {3 * kStar + 2 * kGap, kStar});
        auto* follow = rating.AddComponent<FollowOnScreen>();
        follow->anchor = &tag->object();
        follow->lift = {0, 52};  // just above the name's plate
        auto* shown = rating.AddComponent<stars>();
        shown->Bronze = ToColor(colours.Bronze);
        shown->Silver = ToColor(colours.Silver);
        shown->Gold = ToColor(colours.Gold);
        platform::Ref<SceneObject>* groups[3] = {&shown->Star1, &shown->Star2, &shown->Star3};
        for (int count = 1; count <= 3; ++count) {
            auto& group =
                MakeUi(engine, rating, fmt::format("Star{}", count), kCenter, {0, 0}, {3 * kStar + 2 * kGap, kStar});
            const float first = -0.5f * static_cast<float>(count - 1) * (kStar + kGap);
            for (int k = 0; k < count; ++k)
                MakeImage(engine, group, fmt::format("Sprite{}", k + 1), kCenter,
                          {first + static_cast<float>(k) * (kStar + kGap), 0}, {kStar, kStar}, "star", Color::White())
                    .preserveAspect = true;
            group.SetActive(false);
            *groups[count - 1] = &group;
        }
    }
}

// What each step of a play scene hands on to the steps after it.
struct CameraRig {
    SceneObject* rig = nullptr;
    playerFollower* follower = nullptr;
    SceneObject* camera = nullptr;
    SceneObject* rayOrigin = nullptr;
};

struct Slimes {
    slimeCharacter* player = nullptr;
    SceneObject* enemies = nullptr;  // the bots' parent
    std::vector<slimeCharacter*> bots;
    ArrowNames* arrowNames = nullptr;
};

struct Hud {
    SceneObject* canvas = nullptr;
    ShowWith* cardShows = nullptr;  // the results' card, shown with the result panel
    platform::Text* countdown = nullptr;
    platform::Text* goText = nullptr;
    platform::Text* tut = nullptr;
    platform::Image* timerPanel = nullptr;
    platform::Text* timer = nullptr;
    platform::Image* killsPanel = nullptr;
    platform::Text* kills = nullptr;
    platform::Text* livePercent = nullptr;
    platform::Text* endPercent = nullptr;
    platform::Text* bestPercent = nullptr;
    platform::Text* bestScore = nullptr;
    Leaderboard* leaderboard = nullptr;
    platform::Image* levelBadge = nullptr;
    platform::Text* levelBadgeText = nullptr;
    SceneObject* pointParent = nullptr;
    platform::Prefab reminder;
};

struct ResultPanel {
    platform::Text* scoreResult = nullptr;
    platform::Text* rankText = nullptr;
};

// --- the city ---
City BuildPlayCity(platform::Engine& engine, const Content& content, const CitySceneParams& params, int buildIndex) {
    // Cars and pedestrians matter only to the slimes that catch them: paired with every
    // building and prop they drive past, they would be most of the physics step.
    for (int layer = 0; layer < 32; ++layer)
        engine.physics().SetLayersCollide(kLayerWalkers, layer, layer == kLayerSlimes);
    const CityPlan plan = CityGenerator(content.city).Generate(params);
    City city = BuildCity(engine, content, plan);
    BakeCityNavigation(engine, content, plan, buildIndex);
    return city;
}

// --- camera rig ---
CameraRig BuildCameraRig(platform::Engine& engine, const Content& content) {
    const auto& t = content.tunables;
    auto& rig = engine.CreateObject("CameraRig");
    auto* follower = rig.AddComponent<playerFollower>();
    follower->lerpValue = t.playerFollower.lerpValue;
    follower->PresetOffset = Vec3(0, t.playerFollower.PresetOffsetY, t.playerFollower.PresetOffsetZ);
    auto& cameraObject = engine.CreateObject("Main Camera", &rig);
    cameraObject.setTag("MainCamera");
    auto* camera = cameraObject.AddComponent<platform::Camera>();
    camera->fieldOfView = 60.f;
    // The rig sits above and behind the slime; the camera looks down at it along the offset.
    cameraObject.transform().setLocalRotation(
        glm::quatLookAtLH(glm::normalize(Vec3(0, -follower->PresetOffset.y, follower->PresetOffset.z)), Vec3(0, 1, 0)));
    auto& rayOrigin = engine.CreateObject("CamRayOrigin", &cameraObject);
    AddCameraTrigger(engine, content, cameraObject);
    return {&rig, follower, &cameraObject, &rayOrigin};
}

// --- slimes ---
Slimes BuildSlimes(platform::Engine& engine, const Content& content, const City& city, const CameraRig& camera) {
    const auto& t = content.tunables;
    auto& rig = *camera.rig;
    auto* follower = camera.follower;
    const float slimeScale = t.slimeCharacter.initialScale;
    SceneObject* firstStart = city.playerWayPoints->child(0);
    const Vec3 startAt = firstStart ? firstStart->transform().position() : Vec3(0);
    auto& player = BuildSlime(engine, content, {false, "Player", startAt + Vec3(0, 0, 0), slimeScale, nullptr});
    follower->Player = &player.object();
    rig.transform().setPosition(startAt + Vec3(0, follower->PresetOffset.y, -follower->PresetOffset.z));

    // The bots stand on crossings the city chose away from the player's start points, and at
    // GO their parent moves onto the player's slime. Put the parent on the start this level
    // takes from the outset, so that the move leaves them where the city put them instead of
    // shifting them off the streets, some beyond the city's edge.
    const int levels = static_cast<int>(content.levels.Levels.size());
    const int levelIndex = std::clamp(Read(PrefsOf(engine), SaveKeys::CurrentLevel), 0, std::max(0, levels - 1));
    SceneObject* levelStart = city.playerWayPoints->child(levelIndex % 5);
    const Vec3 enemiesAt = levelStart ? levelStart->transform().position() : startAt;
    auto& enemies = engine.CreateObject("EnemyParent");
    enemies.transform().setPosition({enemiesAt.x, 0, enemiesAt.z});
    std::vector<slimeCharacter*> bots;
    auto& arrowCanvas = MakeCanvas(engine, "ArrowCanvas", 1);
    auto& guide = engine.CreateObject("EnemyLocationGuid", &arrowCanvas);
    guide.AddComponent<platform::UiRect>()->Stretch();
    auto* arrowNames = guide.AddComponent<ArrowNames>();
    platform::Prefab arrow{"EnemyArrow", [](platform::Engine& e, SceneObject* parent) -> SceneObject& {
                               auto& a = MakeUi(e, *parent, "Arrow", {0, 0}, {0, 0}, {70, 70});
                               // Turns about its centre, so it points from where it stands.
                               a.GetComponent<platform::UiRect>()->pivot = {0.5f, 0.5f};
                               auto* image = a.AddComponent<platform::RawImage>();
                               image->texture = "arrow";
                               MakeLabel(e, a, "Name", {0.5f, 0.5f}, {0, -20}, {210, 36}, "", 26);
                               return a;
                           }};
    for (std::size_t n = 0; n < city.botStarts.size(); ++n) {
        auto& bot =
            BuildSlime(engine, content,
                       {true, fmt::format("Bot{}", n + 1), city.botStarts[n], t.slimeCharacter.botScale, &enemies});
        bot.WayPointHolder = city.wanderPoints;
        bot.object().AddComponent<FaceArrowScript>()->arrowTemplate = arrow;
        bots.push_back(&bot);
    }
    {
        std::vector<slimeCharacter*> slimes{&player};
        slimes.insert(slimes.end(), bots.begin(), bots.end());
        PlaceStarRatings(engine, content, slimes);
    }
    return {&player, &enemies, std::move(bots), arrowNames};
}

// The leaderboard: fixed slots from the top rank down, one bar per slime.
// Anchored at the top centre so that the round's end can slide it to (-75, -900), under
// the result headline.
Leaderboard& BuildLeaderboard(platform::Engine& engine, SceneObject& hud, slimeCharacter& player,
                              const std::vector<slimeCharacter*>& bots) {
    // Compact enough for every slime's bar to fit down the left edge, clear of the timer.
    constexpr float kBarWidth = 360, kBarHeight = 44, kBarStep = 48;
    auto& board = MakeUi(engine, hud, "Leaderboard", kTop, {-540 + 16 + kBarWidth / 2, -40},
                         {kBarWidth, kBarStep * (bots.size() + 1)});
    auto* leaderboard = board.AddComponent<Leaderboard>();
    std::vector<slimeCharacter*> everyone{&player};
    everyone.insert(everyone.end(), bots.begin(), bots.end());
    for (std::size_t k = 0; k < everyone.size(); ++k) {
        auto& slot =
            MakeUi(engine, board, fmt::format("Slot{}", k), kTopLeft, {0, -kBarStep * k}, {kBarWidth, kBarHeight});
        leaderboard->Slots.emplace_back(&slot);
    }
    for (std::size_t k = 0; k < everyone.size(); ++k) {
        auto& bar = MakeImage(engine, board, fmt::format("Bar{}", k), kTopLeft, {0, -kBarStep * k},
                              {kBarWidth, kBarHeight}, "rounded", Color(0, 0, 0, 0.4f));
        auto* info = bar.object().AddComponent<ScoreBarInfo>();
        auto& row = MakeLabel(engine, bar.object(), "TotalPointText", {0, 0.5f}, {14, 0}, {kBarWidth - 52, kBarHeight},
                              "00", 26);
        row.alignment = platform::TextAlignment::MiddleLeft;
        auto& skull = MakeImage(engine, bar.object(), "Skull", {1, 0.5f}, {-8, 0}, {36, 36}, "skull", Color::White());
        skull.object().SetActive(false);
        leaderboard->Scores.emplace_back(info);
        everyone[k]->TotalPointText = &row;
    }
    return *leaderboard;
}

// --- HUD ---
Hud BuildHud(platform::Engine& engine, const Content& content, const Slimes& slimes) {
    auto& player = *slimes.player;
    const auto& bots = slimes.bots;
    auto* arrowNames = slimes.arrowNames;
    // The results' solid card lies beneath the HUD, so that the standings, which slide under
    // the headline when the round ends, show on it and the giant slime does not.
    auto& resultBack = MakeCanvas(engine, "ResultBackCanvas", 2);
    auto& card =
        MakeImage(engine, resultBack, "Card", kCenter, {0, 0}, {1000, 1700}, "panel", Color(0.09f, 0.11f, 0.2f, 0.94f));
    card.object().GetComponent<platform::UiRect>()->Stretch({40, 60}, {40, 140});
    card.object().SetActive(false);
    auto* cardShows = resultBack.AddComponent<ShowWith>();
    auto& hud = MakeCanvas(engine, "HUD", 2);
    // High enough above the slime that the digits never sit on its name tag.
    auto& countdown = MakeLabel(engine, hud, "CountdownText", kCenter, {0, 350}, {600, 300}, "3", 220);
    auto& goPanel = MakeUi(engine, hud, "GoPanel", kCenter, {0, 350}, {700, 300});
    auto& goText = MakeLabel(engine, goPanel, "GoText", kCenter, {0, 0}, {700, 300}, content.texts.GoText, 200,
                             Color::Hex(0xffe14d));
    goText.object().SetActive(false);
    auto& tut = MakeLabel(engine, hud, "Tut", kBottom, {0, 380}, {900, 90}, content.texts.labels.tutorial, 52);

    auto& timerPanel =
        MakeImage(engine, hud, "TimerPanel", kTop, {0, -40}, {260, 100}, "rounded", Color(0, 0, 0, 0.35f));
    auto& timer = MakeLabel(engine, timerPanel.object(), "TimerText", kCenter, {0, 0}, {260, 100}, "01:30", 64);
    auto& killsPanel =
        MakeImage(engine, hud, "KillsPanel", kTopRight, {-30, -40}, {280, 80}, "rounded", Color(0, 0, 0, 0.35f));
    auto& kills = MakeLabel(engine, killsPanel.object(), "KillsText", kCenter, {0, 0}, {280, 80}, "Kills : 0", 44);
    auto& livePercent = MakeLabel(engine, hud, "LivePercentageText", kTop, {0, -160}, {400, 80}, "0.00%", 56);
    auto& endPercent = MakeLabel(engine, hud, "EndScreenPercentageText", kCenter, {0, 0}, {800, 240}, "", 70);
    endPercent.object().SetActive(false);
    auto& bestPanel = MakeUi(engine, hud, "BestPercent", kTop, {0, -240}, {500, 60});
    auto& bestPercent = MakeLabel(engine, bestPanel, "bestPercentText", kCenter, {0, 0}, {500, 60}, "", 40);
    auto& bestScore = MakeLabel(engine, hud, "BestScoreText", kTopRight, {-30, -130}, {320, 60}, "Best: 0", 38);

    auto* leaderboard = &BuildLeaderboard(engine, hud, player, bots);
    auto& board = leaderboard->object();

    arrowNames->keepClear = {&timerPanel.object(), &killsPanel.object(),  &board,
                             &bestScore.object(),  &livePercent.object(), &bestPanel};

    // The level badge, shown until play begins.
    auto& levelBadge =
        MakeImage(engine, hud, "CurrentLevelObj", kTop, {0, -330}, {420, 96}, "rounded", Color(0, 0, 0, 0.45f));
    auto& levelBadgeText =
        MakeLabel(engine, levelBadge.object(), "CurrentLevelTxt", kCenter, {0, 0}, {420, 96}, "LEVEL 1", 56);

    // Time reminders rise from here; the swallow labels rise above the slime in a column.
    auto& pointParent = MakeUi(engine, hud, "PointParent", kCenter, {0, 120}, {10, 10});
    pointParent.AddComponent<PointsColumn>()->keepClear = arrowNames->keepClear;
    platform::Prefab reminder{
        "TimeReminder",
        [caption = content.texts.labels.secondsLeft](platform::Engine& e, SceneObject* parent) -> SceneObject& {
            auto& r = MakeUi(e, *parent, "TimeReminder", kCenter, {0, 0}, {560, 150});
            MakeImage(e, r, "Back", kCenter, {0, 0}, {560, 150}, "rounded", Color(0, 0, 0, 0.45f));
            MakeLabel(e, r, "Caption", kCenter, {-70, 0}, {380, 150}, caption, 48);
            MakeLabel(e, r, "Seconds", kCenter, {190, 0}, {160, 150}, "", 90, Color::Hex(0xffe14d));
            return r;
        }};
    return {&hud,       cardShows,   &countdown,  &goText,         &tut,         &timerPanel,
            &timer,     &killsPanel, &kills,      &livePercent,    &endPercent,  &bestPercent,
            &bestScore, leaderboard, &levelBadge, &levelBadgeText, &pointParent, reminder};
}

// Confetti bursts in front of the camera on a win.
std::vector<SceneObject*> BuildConfetti(platform::Engine& engine, SceneObject& cameraObject) {
    std::vector<SceneObject*> confetti;
    for (int side : {-1, 1}) {
        auto& c = engine.CreateObject(side < 0 ? "ConfettiLeft" : "ConfettiRight", &cameraObject);
        c.transform().setLocalPosition({side * 3.f, -1.5f, 9.f});
        auto* burst = c.AddComponent<platform::ParticleSystem>();
        burst->playOnAwake = true;
        burst->burstCount = 80;
        burst->startSpeed = 7.f;
        burst->startLifetime = 2.5f;
        burst->gravityModifier = 0.4f;
        burst->scaleWithTransform = false;
        burst->startColor = Color::Hex(side < 0 ? 0xff5fa2 : 0x5fd3ff);
        c.SetActive(false);
        confetti.push_back(&c);
    }
    return confetti;
}

// The result panel, for a won and a failed round alike.
ResultPanel BuildResultPanel(platform::Engine& engine, const Content& content, GameManagerScript& gameManager,
                             const Hud& hud, SceneObject& cameraObject) {
    auto* cardShows = hud.cardShows;
    auto& timerPanel = *hud.timerPanel;
    auto& killsPanel = *hud.killsPanel;
    auto& bestScore = *hud.bestScore;
    auto& tut = *hud.tut;
    auto& pointParent = *hud.pointParent;
    auto& levelBadge = *hud.levelBadge;
    auto& levelBadgeText = *hud.levelBadgeText;
    auto& resultCanvas = MakeCanvas(engine, "ResultCanvas", 3);
    auto& panel = MakeImage(engine, resultCanvas, "LevelCompletePanal", kCenter, {0, 0}, {1080, 1920}, "rounded",
                            Color(0, 0, 0, 0.25f));
    panel.raycastTarget = false;
    panel.object().GetComponent<platform::UiRect>()->Stretch();
    cardShows->target = &panel.object();
    auto& headline = MakeUi(engine, panel.object(), "Headline", kTop, {0, -200}, {900, 380});
    // The rank takes room for two digits, as many as the slimes of a scene can need: "#11" on
    // one line, and the headline beside it. A lost round shows no rank and moves the headline
    // back to the middle.
    auto& rankText =
        MakeLabel(engine, headline, "RankText", {0, 0.5f}, {20, 0}, {340, 220}, "", 150, Color::Hex(0xffe14d));
    auto& message = MakeLabel(engine, headline, "LevelCompleteMsg", {0, 0.5f}, {360, -2}, {560, 380}, "", 80);
    auto& scoreResult = MakeLabel(engine, panel.object(), "ScoreResultText", kTop, {0, -600}, {900, 90}, "", 64);
    auto& nextButton = MakeButton(engine, panel.object(), "NextButton", kBottom, {0, 120}, {560, 160},
                                  content.texts.labels.next, Color::Hex(0x3fbf5f));
    auto& retryButton = MakeButton(engine, panel.object(), "RetryButton", kBottom, {0, 120}, {560, 160},
                                   content.texts.labels.retry, Color::Hex(0xf08a24));
    BuildWatchReplayButton(engine, content, panel.object(), nextButton, retryButton);
    panel.object().SetActive(false);

    const std::vector<SceneObject*> confetti = BuildConfetti(engine, cameraObject);

    auto* results = &gameManager;
    results->LevelCompletePanal = &panel.object();
    results->LevelCompleteMsg = &message;
    results->NextButton = &nextButton;
    results->RetryButton = &retryButton;
    results->CurrentLevelObj = &levelBadge.object();
    results->CurrentLevelTxt = &levelBadgeText;
    results->LevelSucessMsg = content.texts.LevelSucessMsg;
    results->LevelFaildMsg = content.texts.LevelFaildMsg;
    results->LevelSucessColor = Color::White();
    results->LevelFaildColor = Color::Hex(0xff5a5a);
    {
        // A lost round still shows what it paid, so the screen reads as a result, not a gap.
        const Color gold = Color::Hex(0xffd23f);
        auto& row = MakeImage(engine, *results->LevelCompletePanal, "FailRewardRow", kTop, {0, -715}, {640, 160},
                              "rounded", Color(0, 0, 0, 0.45f));
        MakeImage(engine, row.object(), "Coin", {0, 0.5f}, {90, 0}, {110, 110}, "coin", gold);
        MakeLabel(engine, row.object(), "AddedValueText", kCenter, {30, 0}, {360, 160}, "+0", 96, gold);
        row.object().SetActive(false);
        results->FailRewardRow = &row.object();
    }
    results->waitbeforePanalShow = content.tunables.GameManagerScript.waitbeforePanalShow;
    results->Score = content.tunables.GameManagerScript.Score;
    results->AutoChangeLevel = content.tunables.GameManagerScript.AutoChangeLevel;
    for (auto* c : confetti) results->Confetti.emplace_back(c);
    for (SceneObject* hidden : {&timerPanel.object(), &killsPanel.object(), &bestScore.object(), &tut.object(),
                                &pointParent, &levelBadge.object()})
        results->toDisable.emplace_back(hidden);

    BuildResultRewards(engine, content, *results, cameraObject);
    return {&scoreResult, &rankText};
}

// --- managers of the round ---
void AddRoundManagers(platform::Engine& engine, const Content& content, int buildIndex, GameManagerScript& gameManager,
                      const City& city, const CameraRig& camera, const Slimes& slimes, const Hud& hud,
                      const ResultPanel& result) {
    auto& player = *slimes.player;
    auto* follower = camera.follower;
    auto& rayOrigin = *camera.rayOrigin;
    auto& enemies = *slimes.enemies;
    auto& countdown = *hud.countdown;
    auto& goText = *hud.goText;
    auto& tut = *hud.tut;
    auto& endPercent = *hud.endPercent;
    auto& livePercent = *hud.livePercent;
    auto& timer = *hud.timer;
    auto& kills = *hud.kills;
    auto* leaderboard = hud.leaderboard;
    auto& bestPercent = *hud.bestPercent;
    auto& bestScore = *hud.bestScore;
    auto& scoreResult = *result.scoreResult;
    auto& rankText = *result.rankText;
    auto& pointParent = *hud.pointParent;
    const auto& reminder = hud.reminder;
    auto& managers = gameManager.object();
    auto* upgrade = managers.AddComponent<UpgradeManager>();
    auto* level = managers.AddComponent<LevelManageLogic>();
    level->PlayScene = 1;
    level->onCountdownEnded.AddListener([up = platform::Ref<UpgradeManager>(upgrade)] {
        if (auto* u = up.get()) u->TapToPlay();
    });
    level->CountdownText = &countdown;
    level->GoText = &goText;
    level->Tut = &tut.object();
    level->Joystick = player.object().GetComponent<JoystickPlayerController>();
    level->EndScreenPercentageText = &endPercent;
    level->LivePercentageText = &livePercent;
    level->slimeChar = &player;

    player.playerFollower = follower;
    player.CamRayOrigin = &rayOrigin;
    player.Hitlayer = kViewBlockingLayers;
    player.TimerText = &timer;
    player.KillsText = &kills;
    player.Tut = &tut.object();
    player.EnemyParent = &enemies;
    player.WayPointHolder = city.wanderPoints;
    player.BorderDashLine =
        &BuildVersusBorder(engine, content.city.versusBorder, content.city.VersusHalfSize(buildIndex));
    player.leaderboard = leaderboard;
    player.bestPercentText = &bestPercent;
    player.BestScoreText = &bestScore;
    player.ScoreResultText = &scoreResult;
    player.RankText = &rankText;
    player.PointParent = &pointParent;
    player.TimeReminderObj = reminder;
    player.PointObj = PointLabelTemplate(content);
    BuildRoundHud(engine, content, player, *hud.canvas);
}

}  // namespace

void BuildPlayScene(platform::Engine& engine, const Content& content, int buildIndex) {
    const CitySceneParams* params = content.city.Scene(buildIndex);
    if (!params) {
        platform::log::Line(fmt::format("Play scene {}: city.json has no scene with this build index", buildIndex));
        return;
    }
    BuildPersistentManagers(engine, content);
    auto& gameManager = BuildSceneManagers(engine, content);
    BuildPauseMenu(engine, content, /*inRound=*/true);
    const City city = BuildPlayCity(engine, content, *params, buildIndex);
    const CameraRig camera = BuildCameraRig(engine, content);
    const Slimes slimes = BuildSlimes(engine, content, city, camera);
    const Hud hud = BuildHud(engine, content, slimes);
    const ResultPanel result = BuildResultPanel(engine, content, gameManager, hud, *camera.camera);
    AddRoundManagers(engine, content, buildIndex, gameManager, city, camera, slimes, hud, result);
}

}  // namespace game
