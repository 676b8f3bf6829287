// The game itself, headless: building the play scenes, one frame of a full play scene, and a
// whole round.
#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

#include <benchmark/benchmark.h>

#include "arena/slimeCharacter.h"
#include "game/Game.h"
#include "round/HalftimeController.h"

namespace {

constexpr float kFrame = 1.f / 60;

double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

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

// Loads a play scene and plays it through the countdown, so that the round is running.
void StartRound(game::Game& g, int scene) {
    g.engine().scenes().LoadScene(scene);
    g.Step(240, kFrame);
}

bool RoundOver() {
    auto* player = game::slimeCharacter::Player.get();
    return !player || player->IsGameOver;
}

// One frame of a running round: every slime, car, pedestrian and prop of the scene live. A
// round that ends is started again outside the timing, so that only frames of a round that is
// still being played are measured (a finished round costs far less than a running one).
void BM_PlaySceneFrame(benchmark::State& state) {
    auto g = NewGame();
    const int scene = static_cast<int>(state.range(0));
    StartRound(*g, scene);
    float t = 0;
    int restarts = 0;
    for (auto _ : state) {
        if (RoundOver()) {
            state.PauseTiming();
            StartRound(*g, scene);
            ++restarts;
            state.ResumeTiming();
        }
        t += kFrame;
        g->engine().input().SetJoystick({std::sin(t * 0.4f), std::cos(t * 0.8f)});
        g->engine().Frame(kFrame);
    }
    state.counters["behaviours"] = static_cast<double>(g->engine().behaviourCount());
    state.counters["restarts"] = restarts;
}
BENCHMARK(BM_PlaySceneFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// Where the streets are most crowded: the obstacle with the most other obstacles within
// reach, on the ground plane.
platform::Vec3 CrowdedSpot(platform::Engine& engine, float reach) {
    std::vector<platform::Vec3> props;
    engine.visit([&](platform::SceneObject& o) {
        if (o.CompareTag("Obs") && o.activeInHierarchy()) props.push_back(o.transform().position());
    });
    platform::Vec3 best(0);
    int most = -1;
    for (const auto& a : props) {
        int near = 0;
        for (const auto& b : props) near += (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z) < reach * reach;
        if (near > most) most = near, best = a;
    }
    return {best.x, 0.f, best.z};
}

// The worst frame a round can have: the player's slime is made huge on the most crowded spot
// of the city with a few bots beside it, so that in one step it swallows a crowd of props and
// eats several bots at once.
void BM_SwallowSpikeFrame(benchmark::State& state) {
    auto g = NewGame();
    const int scene = static_cast<int>(state.range(0));
    const float scale = static_cast<float>(state.range(1));
    StartRound(*g, scene);
    const platform::Vec3 spot = CrowdedSpot(g->engine(), scale * 0.5f);
    double points = 0, bots = 0, swallowed = 0;
    for (auto _ : state) {
        StartRound(*g, scene);
        auto* player = game::slimeCharacter::Player.get();
        if (!player) {
            state.SkipWithError("the play scene has no player's slime");
            break;
        }
        // The stick held for a moment: a player who has not touched it yet cannot eat slimes.
        g->engine().input().SetJoystick({0.f, 0.3f});
        g->Step(2, kFrame);
        g->engine().input().SetJoystick({0.f, 0.f});
        const int pointsBefore = player->TotalPoints;
        player->transform().setPosition(spot);
        player->transform().setLocalScale(platform::Vec3(scale));
        player->targetScale = scale;
        int placed = 0;
        for (const auto& s : player->slimeCharacters) {
            if (!s || s.get() == player || placed == 4) continue;
            s->transform().setPosition(
                spot + platform::Vec3(1.5f * float(placed % 2) - 0.75f, 0.f, 1.5f * float(placed / 2) - 0.75f));
            ++placed;
        }
        const auto alive = [&] {
            int n = 0;
            for (const auto& s : player->slimeCharacters)
                n += s && s.get() != player && !s->IsGameOver && s->object().activeInHierarchy();
            return n;
        };
        const int botsBefore = alive();
        auto* mouth = player->InsideMouth.get();
        const int inMouthBefore = mouth ? mouth->childCount() : 0;
        // Obstacles without a box collider get one on first touch and are eaten on the next
        // step; what was eaten finishes going down 1.5 s later, all in one frame, which then
        // ranks and destroys the lot. The slowest frame of those two seconds is timed.
        // Frames are timed in this thread's CPU time: on a shared machine the wall clock of a
        // single millisecond-long frame mostly measures the other processes.
        double worst = 0;
        for (int frame = 0; frame < 120; ++frame) {
            const double start = ThreadSeconds();
            g->engine().Frame(kFrame);
            worst = std::max(worst, ThreadSeconds() - start);
            if (frame == 3) {
                points += player->TotalPoints - pointsBefore;
                bots += botsBefore - alive();
                swallowed += (mouth ? mouth->childCount() : 0) - inMouthBefore;
            }
        }
        state.SetIterationTime(worst);
    }
    state.counters["points"] = benchmark::Counter(points, benchmark::Counter::kAvgIterations);
    state.counters["swallowed"] = benchmark::Counter(swallowed, benchmark::Counter::kAvgIterations);
    state.counters["bots eaten"] = benchmark::Counter(bots, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SwallowSpikeFrame)
    ->Args({2, 14})
    ->Args({2, 64})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// A whole round, from loading the scene to the end of its timer, played as the headless demo
// plays it: the stick sweeps and both offers (extra time, halftime) are turned down, so that the
// round neither stalls in the frozen halftime nor runs on. Reports how much faster than real
// time it ran (game seconds per CPU second of this thread).
void BM_WholeRound(benchmark::State& state) {
    const int scene = static_cast<int>(state.range(0));
    double gameSeconds = 0, cpuSeconds = 0;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        auto g = NewGame();
        auto& engine = g->engine();
        engine.scenes().LoadScene(scene);
        const platform::Ref<game::HalftimeController> halftime =
            engine.FindObjectOfType<game::HalftimeController>(true);
        float t = 0;
        while (engine.time().time < 200.0) {
            auto* player = game::slimeCharacter::Player.get();
            if (player && player->IsGameOver) break;
            if (player && player->increaseTimePanel && player->increaseTimePanel->activeInHierarchy())
                player->RegisterResponse(false);
            if (auto* offer = halftime.get(); offer && offer->object().activeInHierarchy()) offer->NoThanks(false);
            t += kFrame;
            engine.input().SetJoystick({std::sin(t * 0.4f), std::cos(t * 0.8f)});
            engine.Frame(kFrame);
        }
        gameSeconds += engine.time().time;
        g.reset();
        cpuSeconds += ThreadSeconds() - start;
    }
    state.counters["game s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
    state.counters["x real time"] = cpuSeconds > 0 ? gameSeconds / cpuSeconds : 0;
}
BENCHMARK(BM_WholeRound)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
