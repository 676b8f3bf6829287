// Cost of the frame loop itself: many objects, each with a per-frame hook.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"

namespace {

// Turns at 90 degrees a second, so a frame of 1/60 s adds 1.5 degrees. Writing the rotation makes
// each frame include a transform change as well as the hook call.
class Spinner : public platform::Behaviour {
public:
    void OnUpdate() override {
        angle += 90.f * engine().time().deltaTime;
        transform().setLocalEulerAngles({0, angle, 0});
    }
    float angle = 0;
};

void BM_FrameWithBehaviours(benchmark::State& state) {
    platform::Engine engine;
    const int count = static_cast<int>(state.range(0));
    auto& holder = engine.CreateObject("Holder");
    for (int i = 0; i < count; ++i) {
        auto& o = engine.CreateObject("Spinner", &holder);
        // Lays the objects out in rows of 100: number 250 lands at x 50, z 2.
        o.transform().setLocalPosition({static_cast<float>(i % 100), 0, static_cast<float>(i / 100)});
        o.AddComponent<Spinner>();
    }
    // One frame is run untimed, so that first-frame work on the new objects is not measured.
    engine.Frame(1.f / 60);
    for (auto _ : state) engine.Frame(1.f / 60);
    state.counters["behaviours"] = static_cast<double>(engine.behaviourCount());
}
BENCHMARK(BM_FrameWithBehaviours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// The baseline: a frame of an engine to which no objects were added.
void BM_EmptyFrame(benchmark::State& state) {
    platform::Engine engine;
    for (auto _ : state) engine.Frame(1.f / 60);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
