#pragma once
// Generator parameters for the scenes, authored in assets/city.json. The generator turns
// them (and a seed) into a plan; the same parameters and seed always give the same plan.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "core/Rgba.h"

namespace game {

// Where in the city a prop kind may stand.
enum class PropPlacement { sidewalk, park, plaza, yard, parking, street };

// One kind of swallowable prop. `size` is its collider box (x, y, z) before any scale.
struct PropKind {
    std::string kind;
    glm::vec3 size{1.f};
    std::vector<Rgba> colors;
    PropPlacement placement = PropPlacement::park;
    float weight = 1.f;
};

// One kind of path walker: a car (isPeople false) or a pedestrian.
struct MoverKind {
    std::string kind;
    glm::vec3 size{1.f};
    std::vector<Rgba> colors;
    float weight = 1.f;
    float minSpeed = 1.f, maxSpeed = 2.f;
};

struct BlockWeights {
    float downtown = 1.f, residential = 1.f, park = 1.f, plaza = 1.f, parking = 1.f;
};

struct SunLight {
    glm::vec3 direction{0.f, -1.f, 0.f};
    Rgba color;
    float intensity = 1.f;
};

struct NightAmbient {
    Rgba sky;     // ambient from above
    Rgba ground;  // ambient bounced from below
    float intensity = 0.5f;
};

// The Versus round draws the bots into its square by scaling the wander points' holder, which
// stands at the centre of the city, by this much in x and in z.
inline constexpr float kVersusWanderSqueezeX = 0.4f;
inline constexpr float kVersusWanderSqueezeZ = 0.8f;

// One play scene's city.
struct CitySceneParams {
    int buildIndex = 1;
    std::string name;
    std::uint64_t seed = 1;
    float halfExtentX = 200.f;  // the city spans -halfExtentX..halfExtentX in x
    float halfExtentZ = 100.f;
    float blockPitch = 50.f;  // distance between street centre lines
    float roadWidth = 9.f;
    float sidewalkWidth = 3.f;
    BlockWeights blocks;
    float propDensity = 1.f;  // scales how closely props are scattered
    // Extra density at the edge of the city: density x (1 + outerDensity x r), with r from 0
    // at the centre to 1 at the edge, so that a slime that roams out finds more of every size.
    float outerDensity = 0.f;
    float streetPropSpacing = 0.f;  // small things along every road lane; 0 for none
    float minBuildingHeight = 8.f, maxBuildingHeight = 30.f;
    int cars = 30;
    int carPaths = 10;
    int pedestrians = 60;
    int pedestrianPaths = 16;
    float pedestrianXoffset = 0.8f;
    int wanderPoints = 24;
    // Extra wander points by each player start point (the nearest free places on the streets),
    // so that rivals come by wherever the round begins.
    int wanderPointsNearStart = 0;
    int playerWayPoints = 5;
    int bots = 7;
    // The Versus round keeps the player's slime inside the square -versusHalfSize..versusHalfSize
    // in x and z. Every start point (the player's and the bots') lies at least versusStartInset
    // inside that square, whatever the mode, so that no round begins against its edge; so does
    // every wander point once the Versus round has squeezed it.
    float versusHalfSize = 80.f;
    float versusStartInset = 20.f;
    SunLight daySun;
    bool hasNightVariant = false;
    SunLight nightSun;  // what the night variant turns the sun lights into
    // The moonlit ambient of the night variant: enough that slimes and props keep their own
    // colours against the dark road, while the sky, fog and lit windows say it is night.
    NightAmbient nightAmbient;
    float windowLightChance = 0.25f;
    int maxWindowLightsPerBuilding = 10;
    Rgba windowLightColor;
    Rgba streetLightColor;
    float streetLightRange = 14.f;
};

struct HomeSceneParams {
    std::uint64_t seed = 1;
    float plazaSize = 30.f;
    glm::vec3 slimeStand{0.f};
    SunLight sun;
};

struct ArenaSceneParams {
    int buildIndex = 3;
    std::uint64_t seed = 1;
    float width = 40.f;   // x extent
    float length = 90.f;  // z extent; the player starts at the low end, the gate is across the middle
    float wallHeight = 4.f;
    float gateWidth = 10.f;
    int orbs = 24;
    int breakables = 8;
    int obstacles = 6;
    int enemyWayPoints = 8;
    int enemies = 4;
    SunLight sun;
};

// How the dashed border of the Versus square looks: dashes of dashLength with gapLength
// between them, width across and height above the ground, in world units.
struct VersusBorderLook {
    float dashLength = 4.f;
    float gapLength = 3.f;
    float width = 0.8f;
    float height = 0.3f;
    Rgba color{1.f, 1.f, 1.f, 1.f};
    float glow = 0.5f;  // share of the colour it gives off whatever the light
};

// The edge of every play city: a low wall around it that no slime gets past, and scenery
// beyond the wall so that the world goes on where the city stops. Outwards from the wall: a
// row of park trees, a river, then hills, within sceneryWidth of the wall's outer face.
struct CityEdge {
    float wallHeight = 1.2f;
    float wallThickness = 1.f;
    Rgba wallColor{0.85f, 0.82f, 0.76f, 1.f};
    float sceneryWidth = 90.f;
    float treeSpacing = 8.f;
    glm::vec3 treeSize{4.f, 6.f, 4.f};
    std::vector<Rgba> treeColors;
    float waterWidth = 18.f;
    Rgba waterColor{0.25f, 0.50f, 0.72f, 1.f};
    float hillSpacing = 28.f;
    float minHillHeight = 6.f, maxHillHeight = 16.f;
    std::vector<Rgba> hillColors;
};

struct CityContent {
    std::vector<PropKind> props;
    std::vector<MoverKind> cars;
    std::vector<MoverKind> pedestrians;
    std::vector<Rgba> buildingColors;
    std::vector<CitySceneParams> scenes;  // the play scenes, build indices 1 and 2
    HomeSceneParams home;
    ArenaSceneParams arena;
    VersusBorderLook versusBorder;
    CityEdge edge;

    const CitySceneParams* Scene(int buildIndex) const {
        for (const auto& s : scenes)
            if (s.buildIndex == buildIndex) return &s;
        return nullptr;
    }
    // The half-size of the Versus square a slime in the scene of this build index is kept in:
    // the big city's in its own scene, the small city's anywhere else.
    float VersusHalfSize(int buildIndex) const {
        const CitySceneParams* s = Scene(buildIndex == 2 ? 2 : 1);
        return s ? s->versusHalfSize : 80.f;
    }
};

// Points a swallow of a thing of size measure `s` is worth (its smaller horizontal side).
// Used to check that the authored props cover every points band.
inline int SwallowPointsForSize(float s) {
    if (s <= 0.f) return 0;
    if (s < 2.f) return 1;
    if (s < 4.f) return 2;
    if (s < 6.f) return 3;
    if (s < 10.f) return 5;
    return 6;
}

}  // namespace game
