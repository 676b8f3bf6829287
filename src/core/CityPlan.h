#pragma once
// The plain-data plan of a scene, as the generators produce it. Scene builders turn it
// into scene objects. Positions are in world units with y up; a box's `position` is the
// centre of its bottom face and `size` its full extent along its own axes; `yaw` turns it
// about the vertical axis, in degrees (multiples of 90 in generated plans).
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/Rgba.h"

namespace game {

// Tags as the behaviours test them.
inline constexpr const char* kTagObstacle = "Obs";
inline constexpr const char* kTagCar = "Car";
inline constexpr const char* kTagWayPoint = "WayPoint";
inline constexpr const char* kTagPlayer = "Player";
inline constexpr const char* kTagEnemy = "Enemy";
inline constexpr const char* kTagElements = "Elements";
inline constexpr const char* kTagBreakable = "Breakable";
inline constexpr const char* kTagUntagged = "Untagged";

// Scene object names the behaviours look up.
inline constexpr const char* kPlayerWayPointsName = "PlayerWayPoints";
inline constexpr const char* kWanderPointsName = "WayPoints";
inline constexpr const char* kBotStartsName = "EnemyParent";

struct PlanBox {
    std::string name;
    std::string kind;
    std::string tag = kTagUntagged;
    glm::vec3 position{0.f};
    glm::vec3 size{1.f};
    float yaw = 0.f;
    Rgba color;
    friend bool operator==(const PlanBox&, const PlanBox&) = default;
};

struct PlanPoint {
    std::string name;
    glm::vec3 position{0.f};
    std::string tag = kTagUntagged;
    friend bool operator==(const PlanPoint&, const PlanPoint&) = default;
};

// A named parent with point children, in child order.
struct PointGroup {
    std::string name;
    std::vector<PlanPoint> children;
    friend bool operator==(const PointGroup&, const PointGroup&) = default;
};

struct PlanBuilding {
    PlanBox box;                        // tagged "Obs"
    std::vector<PlanBox> windowLights;  // lit windows of the night variant, on the faces
    friend bool operator==(const PlanBuilding&, const PlanBuilding&) = default;
};

// A closed loop along the streets or sidewalks.
struct PlanPath {
    std::string name;
    std::vector<glm::vec3> points;
    bool closed = true;
    float length = 0.f;
    friend bool operator==(const PlanPath&, const PlanPath&) = default;
};

// A car or pedestrian that runs along a path (tagged "Car").
struct PlanMover {
    PlanBox box;
    bool isPeople = false;
    int path = 0;            // index into CityPlan::paths
    float speed = 1.f;       // follow speed, world units per second
    float startShare = 0.f;  // 0..0.95, where on the path it starts
    float Xoffset = 0.f;     // sideways distance from the path (pedestrians)
    friend bool operator==(const PlanMover&, const PlanMover&) = default;
};

struct PlanLight {
    std::string name;
    bool directional = true;
    glm::vec3 position{0.f};              // point lights
    glm::vec3 direction{0.f, -1.f, 0.f};  // directional lights
    Rgba color;
    float intensity = 1.f;
    float range = 0.f;
    friend bool operator==(const PlanLight&, const PlanLight&) = default;
};

struct CityPlan {
    int buildIndex = 1;
    std::string name;
    std::uint64_t seed = 0;
    float halfExtentX = 0.f, halfExtentZ = 0.f;
    PlanBox ground;
    std::vector<PlanBox> roads;     // flat road and sidewalk surfaces, untagged
    std::vector<PlanBox> boundary;  // the low walls around the city, untagged, solid
    std::vector<PlanBox> scenery;   // beyond the walls: trees, water and hills, out of reach
    std::vector<PlanBuilding> buildings;
    std::vector<PlanBox> props;  // swallowable props, tagged "Obs"
    std::vector<PlanPath> paths;
    std::vector<PlanMover> cars;
    std::vector<PlanMover> pedestrians;
    PointGroup wanderPoints;     // children tagged "WayPoint"
    PointGroup playerWayPoints;  // start points of the player's slime
    PointGroup botStarts;        // start points of the bots
    PlanLight daySun;
    bool hasNightVariant = false;
    PlanLight nightSun;                   // the night colour and intensity of the sun lights
    std::vector<PlanLight> streetLights;  // lamp-post lights, lit with the night variant

    std::size_t WindowLightCount() const {
        std::size_t n = 0;
        for (const auto& b : buildings) n += b.windowLights.size();
        return n;
    }
    std::size_t ObjectCount() const {
        return 1 + roads.size() + boundary.size() + scenery.size() + buildings.size() + WindowLightCount() +
               props.size() + paths.size() + cars.size() + pedestrians.size() + 3 + wanderPoints.children.size() +
               playerWayPoints.children.size() + botStarts.children.size() + 1 + (hasNightVariant ? 1 : 0) +
               streetLights.size();
    }
    friend bool operator==(const CityPlan&, const CityPlan&) = default;
};

// The home scene: a small plaza where the player's slime stands, and the three backdrops
// that show which play scene comes next.
struct HomePlan {
    PlanBox ground;
    glm::vec3 slimeStand{0.f};
    PointGroup playerWayPoints;  // five children, all at the stand
    std::vector<PlanBox> decor;
    std::vector<PlanBox> initScene;       // backdrop for build index 1
    std::vector<PlanBox> newScene;        // day backdrop for build index 2
    std::vector<PlanBox> newScene_Night;  // night backdrop for build index 2
    std::vector<PlanBox> nightWindowLights;
    PlanLight sun;
    friend bool operator==(const HomePlan&, const HomePlan&) = default;
};

// The brawler scene: a walled arena split by a gate.
struct ArenaOrb {
    glm::vec3 position{0.f};
    int element = 0;  // Fire 0, Water 1, Earth 2, Air 3
    friend bool operator==(const ArenaOrb&, const ArenaOrb&) = default;
};

struct ArenaPlan {
    int buildIndex = 3;
    PlanBox floor;
    std::vector<PlanBox> walls;  // untagged
    PlanBox door1;               // "1Door": the gate the player opens
    PlanBox door2;               // "2Door"
    PlanBox gateTrigger;         // counts enemies passing the gate
    glm::vec3 playerStart{0.f};
    glm::vec3 firstCam{0.f}, secondCam{0.f};  // intro and play camera positions
    std::vector<ArenaOrb> orbs;               // tagged "Elements"
    std::vector<PlanBox> breakables;          // tagged "Breakable"
    std::vector<PlanBox> obstacles;           // tagged "Obs"
    PointGroup enemyWayPoints;                // tagged "WayPoint", behind the gate
    std::vector<glm::vec3> enemyStarts;
    PlanLight sun;
    friend bool operator==(const ArenaPlan&, const ArenaPlan&) = default;
};

}  // namespace game
