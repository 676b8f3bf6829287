#pragma once
// Builds scene plans from the authored generator parameters and a seed. The same
// parameters and seed give the same plan, object for object, on every platform.
#include <cstdint>
#include <string>
#include <vector>

#include "core/CityParams.h"
#include "core/CityPlan.h"

namespace game {

class CityGenerator {
public:
    // The catalogue (prop, car and pedestrian kinds, building colours) comes from city.json.
    explicit CityGenerator(const CityContent& content) : content_(content) {}

    // A play scene's city (build index 1 or 2).
    CityPlan Generate(const CitySceneParams& params, std::uint64_t seed) const;
    CityPlan Generate(const CitySceneParams& params) const { return Generate(params, params.seed); }

    // Where slimes may start in a city of these parameters: the street crossings, and the
    // middles of the streets between two crossings, that lie at least versusStartInset inside
    // the Versus square. The player's slime starts on a crossing; bots take what is left.
    struct StartRoom {
        std::vector<glm::vec3> crossings;
        std::vector<glm::vec3> between;
    };
    static StartRoom StartRoomOf(const CitySceneParams& params);
    // Where wander points may lie in a city of these parameters: on a street, at a place the
    // Versus round's squeeze takes onto another street at least versusStartInset inside its
    // square, so that a bot sent there in either mode walks the streets to a point it reaches.
    static std::vector<glm::vec3> WanderRoomOf(const CitySceneParams& params);
    // Empty when the player's start points and the bots fit in that room; otherwise what does
    // not fit, as a content message.
    static std::string StartPointsFit(const CitySceneParams& params);

    // The home scene (build index 0) and the brawler scene.
    HomePlan GenerateHome(const HomeSceneParams& params) const;
    ArenaPlan GenerateArena(const ArenaSceneParams& params) const;

private:
    const CityContent& content_;
};

}  // namespace game
