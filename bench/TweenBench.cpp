// Cost of the tween system per frame: many running tweens, as in a busy result screen or a
// city full of swallow animations.
#include <benchmark/benchmark.h>

#include "platform/Engine.h"
#include "platform/tween/TweenSystem.h"

namespace {

using namespace platform;

TimeState FrameTime() {
    TimeState time;
    time.deltaTime = time.unscaledDeltaTime = 1.f / 60;
    return time;
}

// Moves, scales and punches on transforms, looping so that they never run out.
void BM_TransformTweensUpdate(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    auto& holder = engine.CreateObject("Holder");
    for (int i = 0; i < count; ++i) {
        auto& o = engine.CreateObject("Prop", &holder);
        const float f = static_cast<float>(i);
        switch (i % 3) {
            case 0: engine.tweens().Move(o.transform(), Vec3(f, 1, -f), 1.f).SetLoops(-1, LoopType::Yoyo); break;
            case 1:
                engine.tweens().Scale(o.transform(), Vec3(2), 0.7f).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo);
                break;
            default: engine.tweens().PunchScale(o.transform(), Vec3(0.3f), 0.6f, 10, 1.f).SetLoops(-1); break;
        }
    }
    const TimeState time = FrameTime();
    for (auto _ : state) engine.tweens().Update(time);
    state.counters["tweens"] = static_cast<double>(engine.tweens().activeCount());
}
BENCHMARK(BM_TransformTweensUpdate)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Float tweens through a getter and a setter, each with an update callback (the score counters).
void BM_FloatTweensUpdate(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(count), 0.f);
    int updates = 0;
    for (float& v : values)
        engine.tweens()
            .Float([&v] { return v; }, [&v](float x) { v = x; }, 100.f, 0.45f)
            .SetLoops(-1)
            .OnUpdate([&updates] { ++updates; });
    const TimeState time = FrameTime();
    for (auto _ : state) engine.tweens().Update(time);
    benchmark::DoNotOptimize(updates);
}
BENCHMARK(BM_FloatTweensUpdate)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Steady churn: about 1,000 short tweens alive, 20 new coin flights (two-move sequences) a
// frame, each destroying nothing but finishing and freeing its storage.
void BM_TweenChurnFrame(benchmark::State& state) {
    Engine engine;
    auto& holder = engine.CreateObject("Holder");
    std::vector<SceneObject*> coins;
    for (int i = 0; i < 200; ++i) coins.push_back(&engine.CreateObject("Coin", &holder));
    std::size_t next = 0;
    auto launch = [&] {
        for (int i = 0; i < 20; ++i) {
            Transform& t = coins[next++ % coins.size()]->transform();
            TweenSequence s = engine.tweens().Sequence();
            s.Append(engine.tweens().Move(t, Vec3(1, 1, 100), 0.4f).SetEase(Ease::OutBack))
                .Append(engine.tweens().Move(t, Vec3(-500, 900, 100), 0.4f).SetEase(Ease::Linear));
        }
    };
    for (int i = 0; i < 60; ++i) {  // warm up to the steady state
        launch();
        engine.Frame(1.f / 60);
    }
    for (auto _ : state) {
        launch();
        engine.Frame(1.f / 60);
    }
    state.counters["sequences"] = static_cast<double>(engine.tweens().activeCount());
}
BENCHMARK(BM_TweenChurnFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
