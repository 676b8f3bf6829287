// The CPU half of drawing a frame of a running round: culling the city, batching and sorting
// the instances, shadows, particles and trails, at the window sizes we measure.
#include <benchmark/benchmark.h>

#include "game/Game.h"
#include "platform/render/FramePlan.h"

namespace {

void BM_FramePlan_PlayScene(benchmark::State& state) {
    game::GameOptions options;
    options.storePath = ":memory:";
    std::string error;
    auto g = game::Game::Create(options, &error);
    if (!g) {
        state.SkipWithError(error.c_str());
        return;
    }
    g->engine().scenes().LoadScene(2);
    g->Step(300, 1.f / 60);  // through the countdown: the round is running
    const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
    platform::FramePlanner planner;
    std::size_t drawn = 0;
    for (auto _ : state) {
        planner.Plan(g->engine(), width, height);
        benchmark::DoNotOptimize(planner.instances().data());
        drawn = planner.instances().size();
    }
    state.counters["instances"] = static_cast<double>(drawn);
    state.counters["culled"] = planner.stats().culled;
}
BENCHMARK(BM_FramePlan_PlayScene)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);

}  // namespace
