// Cost of street traffic: walkers following a looping path, each facing a marker that runs
// ahead of it on the same path, each with a model below it and a trigger box, as the city has.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "arena/MyNpc.h"
#include "platform/Engine.h"
#include "platform/navigation/PathFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

void TrafficFrame(benchmark::State& state, int cornerCount, float step, platform::Path::Kind kind) {
    platform::Engine engine;
    const int count = static_cast<int>(state.range(0));
    std::vector<platform::Vec3> corners;
    for (int i = 0; i < cornerCount; ++i) {
        const float a = static_cast<float>(i) * step;
        corners.emplace_back(80.f * std::cos(a), 0.f, 60.f * std::sin(a));
    }
    auto path = std::make_shared<platform::Path>(corners, true, kind);
    // As in the city, walkers meet only slimes, so their triggers do not touch each other.
    constexpr int kWalkers = 12;
    for (int layer = 0; layer < 32; ++layer) engine.physics().SetLayersCollide(kWalkers, layer, false);
    auto& traffic = engine.CreateObject("Traffic");
    for (int i = 0; i < count; ++i) {
        auto& walker = engine.CreateObject("Walker", &traffic);
        walker.setLayer(kWalkers);
        engine.CreateObject("Mesh", &walker).transform().setLocalScale({0.5f, 1.8f, 0.5f});
        walker.AddComponent<platform::BoxCollider>(platform::Vec3(0, 0.9f, 0), platform::Vec3(0.5f, 1.8f, 0.5f))
            ->setIsTrigger(true);
        auto* follower = walker.AddComponent<platform::PathFollower>(path, 1.5f, static_cast<float>(i) / count * 0.9f);
        follower->faceDirection = false;
        auto* npc = walker.AddComponent<game::MyNpc>();
        npc->Xoffset = 1.f;
        npc->TolookAtTemplate = {"TolookAt",
                                 [](platform::Engine& e, platform::SceneObject* parent) -> platform::SceneObject& {
                                     auto& marker = e.CreateObject("TolookAt", parent);
                                     marker.AddComponent<platform::PathFollower>()->faceDirection = false;
                                     return marker;
                                 }};
    }
    engine.Frame(1.f / 60);
    for (auto _ : state) engine.Frame(1.f / 60);
    state.counters["walkers"] = count;
}

// A smooth loop: the direction to the marker changes a little every frame.
void BM_TrafficFrame(benchmark::State& state) { TrafficFrame(state, 24, 0.2618f, platform::Path::Kind::CatmullRom); }
BENCHMARK(BM_TrafficFrame)->Arg(120)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Streets as the city lays them out: a few long straight legs, where walker and marker share
// a leg most of the time.
void BM_TrafficFrame_Streets(benchmark::State& state) {
    TrafficFrame(state, 6, 1.0472f, platform::Path::Kind::Polyline);
}
BENCHMARK(BM_TrafficFrame_Streets)->Arg(120)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
