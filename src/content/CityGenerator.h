#pragma once
// Builds scene plans from the authored generator parameters and a seed. The same
// parameters and seed give the same plan, object for object, on every platform.
#include <cstdint>

#include "content/CityParams.h"
#include "content/CityPlan.h"

namespace game {

class CityGenerator {
public:
    // The catalogue (prop, car and pedestrian kinds, building colours) comes from city.json.
    explicit CityGenerator(const CityContent& content) : content_(content) {}

    // A play scene's city (build index 1 or 2).
    CityPlan Generate(const CitySceneParams& params, std::uint64_t seed) const;
    CityPlan Generate(const CitySceneParams& params) const { return Generate(params, params.seed); }

    // The home scene (build index 0) and the brawler scene.
    HomePlan GenerateHome(const HomeSceneParams& params) const;
    ArenaPlan GenerateArena(const ArenaSceneParams& params) const;

private:
    const CityContent& content_;
};

}  // namespace game
