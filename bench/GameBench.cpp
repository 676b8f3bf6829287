// The game itself, headless: building the play scenes, one frame of a full play scene, and a
// whole round.
#include <cmath>

#include <benchmark/benchmark.h>

#include "arena/slimeCharacter.h"
#include "content/Game.h"

namespace {

constexpr float kFrame = 1.f / 60;

std::unique_ptr<game::Game> NewGame() {
    game::GameOptions options;
    options.storePath = ":memory:";
    std::string error;
    auto g = game::Game::Create(options, &error);
    if (!g) std::abort();
    return g;
}

void BM_BuildPlayScene(benchmark::State& state) {
    auto g = NewGame();
    const int scene = static_cast<int>(state.range(0));
    std::size_t objects = 0;
    for (auto _ : state) {
        g->engine().scenes().LoadScene(scene);
        state.PauseTiming();
        objects = 0;
        g->engine().visit([&](platform::SceneObject&) { ++objects; });
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(BM_BuildPlayScene)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One frame of a running round: every slime, car, pedestrian and prop of the scene live.
void BM_PlaySceneFrame(benchmark::State& state) {
    auto g = NewGame();
    g->engine().scenes().LoadScene(static_cast<int>(state.range(0)));
    g->Step(240, kFrame);  // through the countdown
    float t = 0;
    for (auto _ : state) {
        t += kFrame;
        g->engine().input().SetJoystick({std::sin(t * 0.4f), std::cos(t * 0.8f)});
        g->engine().Frame(kFrame);
    }
    state.counters["behaviours"] = static_cast<double>(g->engine().behaviourCount());
}
BENCHMARK(BM_PlaySceneFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A whole 90 s round, from loading the scene to the end of its timer.
void BM_WholeRound(benchmark::State& state) {
    for (auto _ : state) {
        auto g = NewGame();
        g->engine().scenes().LoadScene(1);
        float t = 0;
        while (t < 95.f) {
            auto* player = game::slimeCharacter::Player.get();
            if (player && player->IsGameOver) break;
            t += kFrame;
            g->engine().input().SetJoystick({std::sin(t * 0.4f), std::cos(t * 0.8f)});
            g->engine().Frame(kFrame);
        }
        benchmark::DoNotOptimize(t);
    }
}
BENCHMARK(BM_WholeRound)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
