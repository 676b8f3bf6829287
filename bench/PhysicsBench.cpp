// Cost of one physics step in a city of static box props with slimes and cars moving through
// it, and how it grows with the number of props.
//   slime_bench --benchmark_filter=Physics
//
// The city keeps its size (200 x 200) while the prop count grows, so more props also means
// denser streets and more contacts per slime. 20 sphere triggers (slimes) wander and grow
// continuously; 100 box triggers (cars) drive straight lines across the city. Each carries a
// behaviour that counts its trigger hooks, as the game's slimes do. As in the game, cars are on
// a layer of their own that meets the slimes' layer only.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace {

using namespace platform;

constexpr float kCityHalf = 100.f;
constexpr int kPropLayer = 8, kSlimeLayer = 11, kCarLayer = 12;

class HookCounter : public Behaviour {
    PLATFORM_CLASS(HookCounter)
public:
    void OnTriggerBegin(Collider&) override { ++hooks; }
    void OnTriggerStay(Collider&) override { ++hooks; }
    void OnTriggerEnd(Collider&) override { ++hooks; }
    long hooks = 0;
};

const ClassInfo& HookCounter::StaticClass() {
    static const ClassInfo info = ClassBuilder<HookCounter>("HookCounter", &Behaviour::StaticClass()).Build();
    return info;
}

struct Mover {
    SceneObject* object;
    Vec3 velocity;
    float growth;  // scale per second
};

struct City {
    explicit City(int props, int slimes = 20, int cars = 100, int bodies = 0) {
        Random& rng = engine.random();
        for (int layer = 0; layer < 32; ++layer)
            engine.physics().SetLayersCollide(kCarLayer, layer, layer == kSlimeLayer);
        const int side = static_cast<int>(std::ceil(std::sqrt(float(props))));
        const float spacing = 2 * kCityHalf / side;
        for (int i = 0; i < props; ++i) {
            SceneObject& prop = engine.CreateObject("Prop");
            const float x = -kCityHalf + (float(i % side) + 0.5f) * spacing;
            const float z = -kCityHalf + (float(i / side) + 0.5f) * spacing;
            const float size = rng.Range(0.3f, 0.8f) * spacing;
            prop.transform().setPosition({x, size * 0.5f, z});
            prop.setTag("Obs");
            prop.setLayer(kPropLayer);
            prop.AddComponent<BoxCollider>(Vec3(0), Vec3(size, size * rng.Range(0.5f, 2.f), size));
        }
        for (int i = 0; i < slimes; ++i) {
            SceneObject& slime = engine.CreateObject("Slime");
            slime.setLayer(kSlimeLayer);
            slime.transform().setPosition({rng.Range(-80.f, 80.f), 0.5f, rng.Range(-80.f, 80.f)});
            // Sizes spread over the whole growth range, so that the mix does not drift over a run.
            slime.transform().setLocalScale(Vec3(rng.Range(1.f, 6.f)));
            slime.AddComponent<SphereCollider>(Vec3(0), 0.5f)->setIsTrigger(true);
            counters.push_back(slime.AddComponent<HookCounter>());
            const float heading = rng.Range(0.f, 6.2831853f);
            movers.push_back({&slime, Vec3(std::cos(heading), 0, std::sin(heading)) * 6.f, 0.1f});
        }
        for (int i = 0; i < cars; ++i) {
            SceneObject& car = engine.CreateObject("Car");
            car.setTag("Car");
            car.setLayer(kCarLayer);
            const bool alongX = i % 2 == 0;
            car.transform().setPosition({rng.Range(-90.f, 90.f), 0.5f, rng.Range(-90.f, 90.f)});
            car.AddComponent<BoxCollider>(Vec3(0), Vec3(1, 1, 2))->setIsTrigger(true);
            counters.push_back(car.AddComponent<HookCounter>());
            movers.push_back({&car, alongX ? Vec3(10, 0, 0) : Vec3(0, 0, 10), 0.f});
        }
        for (int i = 0; i < bodies; ++i) {
            SceneObject& piece = engine.CreateObject("Debris");
            piece.transform().setPosition({rng.Range(-80.f, 80.f), rng.Range(2.f, 10.f), rng.Range(-80.f, 80.f)});
            piece.AddComponent<BoxCollider>(Vec3(0), Vec3(0.5f));
            piece.AddComponent<Rigidbody>();
        }
        // Start the behaviours, so that hooks are delivered as in the game.
        engine.Frame(0.f);
    }

    void Move(float dt) {
        for (Mover& m : movers) {
            Transform& t = m.object->transform();
            Vec3 p = t.position() + m.velocity * dt;
            // Wrap around the city.
            if (p.x > kCityHalf) p.x -= 2 * kCityHalf;
            if (p.x < -kCityHalf) p.x += 2 * kCityHalf;
            if (p.z > kCityHalf) p.z -= 2 * kCityHalf;
            if (p.z < -kCityHalf) p.z += 2 * kCityHalf;
            t.setPosition(p);
            if (m.growth > 0) {
                float s = t.localScale().x + m.growth * dt;
                if (s > 6.f) s = 1.f;  // a slime that grew large starts over
                t.setLocalScale(Vec3(s));
            }
        }
    }

    Engine engine;
    std::vector<Mover> movers;
    std::vector<HookCounter*> counters;
};

void StepCity(benchmark::State& state, City& city) {
    PhysicsWorld& physics = city.engine.physics();
    // Let every mover join the moving set first.
    for (int i = 0; i < 5; ++i) {
        city.Move(0.02f);
        physics.Step(0.02f);
    }
    for (auto _ : state) {
        city.Move(0.02f);
        physics.Step(0.02f);
    }
    long hooks = 0;
    for (auto* c : city.counters) hooks += c->hooks;
    const auto stats = physics.stats();
    state.counters["props"] = double(stats.staticColliders);
    state.counters["moving"] = double(stats.movingColliders);
    state.counters["contacts"] = double(stats.contacts);
    state.counters["hooks/step"] = benchmark::Counter(double(hooks), benchmark::Counter::kAvgIterations);
}

void BM_PhysicsStep_City(benchmark::State& state) {
    City city(static_cast<int>(state.range(0)));
    StepCity(state, city);
}
BENCHMARK(BM_PhysicsStep_City)->RangeMultiplier(2)->Range(1250, 20000)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The same city with 20 debris pieces falling and settling: the dynamics world now runs.
void BM_PhysicsStep_CityWithBodies(benchmark::State& state) {
    City city(static_cast<int>(state.range(0)), 20, 100, 20);
    StepCity(state, city);
}
BENCHMARK(BM_PhysicsStep_CityWithBodies)->Arg(5000)->Unit(benchmark::kMicrosecond);

// A camera ray through the city to the player, every hit collected.
void BM_PhysicsRaycastAll_City(benchmark::State& state) {
    City city(static_cast<int>(state.range(0)));
    city.engine.physics().Step(0.02f);
    std::size_t hits = 0;
    for (auto _ : state) {
        auto all = city.engine.physics().RaycastAll({0, 30, -60}, {0, -30, 60}, 67.f);
        hits += all.size();
        benchmark::DoNotOptimize(all);
    }
    state.counters["hits"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsRaycastAll_City)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The camera's ray as the game casts it: every hit on the layer of tall props (one prop in
// eight here), triggers ignored, while the cars and slimes move between casts.
void BM_PhysicsCameraRay_City(benchmark::State& state) {
    City city(static_cast<int>(state.range(0)));
    constexpr int kTallLayer = 9;
    int n = 0;
    for (auto* box : city.engine.FindObjectsOfType<BoxCollider>())
        if (box->object().CompareTag("Obs") && n++ % 8 == 0) box->object().setLayer(kTallLayer);
    city.engine.physics().Step(0.02f);
    std::size_t hits = 0;
    for (auto _ : state) {
        city.Move(0.02f);
        auto all = city.engine.physics().RaycastAll({0, 30, -60}, glm::normalize(Vec3(0, -30, 60)), 67.f,
                                                    1u << kTallLayer, QueryTriggers::Ignore);
        hits += all.size();
        benchmark::DoNotOptimize(all);
    }
    state.counters["hits"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PhysicsCameraRay_City)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
