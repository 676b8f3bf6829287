// Per-frame cost of the screen-space helpers: labels and arrows that follow things on screen,
// UI trees asked for their layout while nothing in them changes, and particle systems, most
// of them idle between bursts while a few lay trails.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace {

using namespace platform;

UiRect& Element(Engine& engine, SceneObject& parent, Vec2 size) {
    auto* r = engine.CreateObject("Element", &parent).AddComponent<UiRect>();
    r->sizeDelta = size;
    return *r;
}

// A full-screen guide on a canvas with count arrows on it, each with its name below it.
struct Arrow {
    UiRect* arrow;
    UiRect* name;
};
struct ArrowScreen {
    UiRect* guide = nullptr;
    std::vector<Arrow> arrows;
};
ArrowScreen MakeArrows(Engine& engine, std::int64_t count) {
    auto& canvasObject = engine.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    ArrowScreen screen;
    screen.guide = &Element(engine, canvasObject, {0, 0});
    screen.guide->Stretch();
    for (std::int64_t i = 0; i < count; ++i) {
        UiRect& arrow = Element(engine, screen.guide->object(), {70, 70});
        UiRect& name = Element(engine, arrow.object(), {210, 36});
        name.setAnchoredPosition(Vec2(0, -20));
        screen.arrows.push_back({&arrow, &name});
    }
    return screen;
}

// Edge arrows as the round moves them each frame: the arrow turns and moves to the screen
// edge, then its name turns back level and moves beside it.
void BM_UiLayout_FollowingArrows(benchmark::State& state) {
    Engine engine;
    const ArrowScreen screen = MakeArrows(engine, state.range(0));
    const std::vector<Arrow>& arrows = screen.arrows;
    float angle = 0;
    for (auto _ : state) {
        angle += 0.01f;
        for (std::size_t i = 0; i < arrows.size(); ++i) {
            const float a = angle + static_cast<float>(i);
            UiRect& arrow = *arrows[i].arrow;
            arrow.transform().setLocalEulerAngles({0, 0, -a * 57.29578f});
            const UiLayout layout = arrow.layout();
            const Vec2 size = layout.canvas->size();
            arrow.setCanvasPosition(Vec2(0.5f + 0.4f * std::sin(a), 0.5f + 0.4f * std::cos(a)) * size);
            const Vec2 at = arrow.canvasPosition();
            UiRect& name = *arrows[i].name;
            name.transform().setLocalEulerAngles({0, 0, a * 57.29578f});
            const Vec2 box = name.size();
            name.setCanvasPosition(at - Vec2(std::sin(a), std::cos(a)) * box.y);
            benchmark::DoNotOptimize(name.canvasBounds());
        }
    }
    state.counters["arrows"] = static_cast<double>(arrows.size());
}
BENCHMARK(BM_UiLayout_FollowingArrows)->Arg(8)->Unit(benchmark::kMicrosecond);

// The same frame as the round's arrows now work it: the guide's layout once, then each arrow
// and name laid out and moved from the layout above it.
void BM_UiLayout_FollowingArrowsFromParent(benchmark::State& state) {
    Engine engine;
    const ArrowScreen screen = MakeArrows(engine, state.range(0));
    const std::vector<Arrow>& arrows = screen.arrows;
    float angle = 0;
    for (auto _ : state) {
        angle += 0.01f;
        const UiLayout above = screen.guide->layout();
        for (std::size_t i = 0; i < arrows.size(); ++i) {
            const float a = angle + static_cast<float>(i);
            UiRect& arrow = *arrows[i].arrow;
            arrow.transform().setLocalEulerAngles({0, 0, -a * 57.29578f});
            const UiLayout layout = arrow.layoutIn(above);
            const Vec2 size = layout.canvas->size();
            arrow.setCanvasPosition(Vec2(0.5f + 0.4f * std::sin(a), 0.5f + 0.4f * std::cos(a)) * size, above, layout);
            const UiLayout placed = arrow.layoutIn(above);
            UiRect& name = *arrows[i].name;
            name.transform().setLocalEulerAngles({0, 0, a * 57.29578f});
            const UiLayout own = name.layoutIn(placed);
            name.setCanvasPosition(placed.ToCanvas({0, 0}) - Vec2(std::sin(a), std::cos(a)) * own.rect.size().y, placed,
                                   own);
            benchmark::DoNotOptimize(name.layoutIn(placed).CanvasBounds());
        }
    }
    state.counters["arrows"] = static_cast<double>(arrows.size());
}
BENCHMARK(BM_UiLayout_FollowingArrowsFromParent)->Arg(8)->Unit(benchmark::kMicrosecond);

// A HUD whose elements are asked where they are every frame while none of them moves.
void BM_UiLayout_StillTree(benchmark::State& state) {
    Engine engine;
    auto& canvasObject = engine.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    std::vector<UiRect*> leaves;
    for (int panel = 0; panel < 10; ++panel) {
        UiRect& p = Element(engine, canvasObject, {400, 200});
        p.setAnchoredPosition(Vec2(0, 100.f * static_cast<float>(panel)));
        UiRect& row = Element(engine, p.object(), {380, 60});
        for (int leaf = 0; leaf < 5; ++leaf) leaves.push_back(&Element(engine, row.object(), {60, 60}));
    }
    for (auto _ : state)
        for (UiRect* leaf : leaves) benchmark::DoNotOptimize(leaf->canvasBounds());
    state.counters["queries"] = static_cast<double>(leaves.size());
}
BENCHMARK(BM_UiLayout_StillTree)->Unit(benchmark::kMicrosecond);

// A frame of a city's effects: a trail behind each moving character, and two burst systems on
// each of them that sit idle until something happens.
void BM_Particles_TrailsAndIdleBursts(benchmark::State& state) {
    Engine engine;
    std::vector<SceneObject*> movers;
    std::vector<ParticleSystem*> trails;
    for (int i = 0; i < state.range(0); ++i) {
        auto& mover = engine.CreateObject("Mover");
        mover.transform().setPosition({static_cast<float>(i) * 3.f, 0, 0});
        auto& trailObject = engine.CreateObject("Tail", &mover);
        auto* trail = trailObject.AddComponent<ParticleSystem>();
        trail->looping = true;
        trail->burstCount = 0;
        trail->rateOverDistance = 7;
        trail->startSpeed = 0;
        trail->startLifetime = 1.6f;
        trail->gravityModifier = 0;
        trail->spread = 0;
        trail->Play();
        trails.push_back(trail);
        for (const char* burst : {"Death", "ScaleUp"})
            engine.CreateObject(burst, &mover).AddComponent<ParticleSystem>()->burstCount = 30;
        movers.push_back(&mover);
    }
    engine.Frame(1.f / 60);
    for (auto _ : state) {
        for (SceneObject* mover : movers) mover->transform().Translate({0, 0, 0.12f});
        engine.Frame(1.f / 60);
    }
    std::size_t live = 0;
    for (const ParticleSystem* trail : trails) live += trail->particleCount();
    state.counters["systems"] = static_cast<double>(movers.size() * 3);
    state.counters["particles"] = static_cast<double>(live);
}
BENCHMARK(BM_Particles_TrailsAndIdleBursts)->Arg(12)->Unit(benchmark::kMicrosecond);

}  // namespace
