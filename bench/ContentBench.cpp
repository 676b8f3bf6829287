/*
 * Times loading the game's content from the asset folder and generating a city plan from it. The
 * loading benchmark reads everything afresh in each iteration, while the generating one takes the
 * shared copy from Shipped, so that loading stays out of its timing. Its counters describe the
 * last plan generated and are worked out after the timed loop.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <stdexcept>

#include "content/CityGenerator.h"
#include "content/ContentLoader.h"

namespace {

// Loads on the first call and returns the same content afterwards. A failed load is kept too, so
// later calls throw the same error again.
const game::Content& Shipped() {
    static const game::ContentResult r = game::LoadContent(SLIME_ASSET_DIR);
    if (!r.ok()) throw std::runtime_error(r.error);
    return *r.content;
}

void BM_LoadContent(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(game::LoadContent(SLIME_ASSET_DIR));
}
BENCHMARK(BM_LoadContent)->Unit(benchmark::kMillisecond);

// Generates the play scene with the build index given as the argument.
void BM_GenerateCity(benchmark::State& state) {
    const auto& content = Shipped();
    const game::CitySceneParams* params = content.city.Scene(static_cast<int>(state.range(0)));
    game::CityGenerator gen(content.city);
    game::CityPlan plan;
    for (auto _ : state) {
        plan = gen.Generate(*params);
        benchmark::DoNotOptimize(plan);
    }
    state.counters["objects"] = static_cast<double>(plan.ObjectCount());
    state.counters["props"] = static_cast<double>(plan.props.size());
    state.counters["buildings"] = static_cast<double>(plan.buildings.size());
    state.counters["cars"] = static_cast<double>(plan.cars.size());
    state.counters["pedestrians"] = static_cast<double>(plan.pedestrians.size());
    state.counters["windows"] = static_cast<double>(plan.WindowLightCount());
    // Swallow points the whole city is worth, the natural denominator of the eaten share.
    double points = 0;
    // Points go by the shorter side of the footprint, and height does not count: a box 3 wide, 10
    // high and 5 deep is valued as size 3.
    auto add = [&](const game::PlanBox& b) { points += game::SwallowPointsForSize(std::min(b.size.x, b.size.z)); };
    for (const auto& b : plan.props) add(b);
    for (const auto& b : plan.buildings) add(b.box);
    for (const auto& m : plan.cars) add(m.box);
    for (const auto& m : plan.pedestrians) add(m.box);
    state.counters["points"] = points;
}
BENCHMARK(BM_GenerateCity)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
