// Navigation: baking a play scene's mesh from its buildings (done as the scene is built),
// loading the copy of it a later launch finds, a frame of the bots' crowd, and one path
// query across the city.
#include <unistd.h>

#include <filesystem>

#include <benchmark/benchmark.h>

#include "content/CityGenerator.h"
#include "content/ContentLoader.h"
#include "platform/navigation/NavMesh.h"
#include "platform/Engine.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshCache.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"

namespace {

// The inputs of one bake. The obstacles are derived from the plan's buildings, so the two must
// come from the same scene.
struct CityInput {
    game::CityPlan plan;
    std::vector<platform::NavObstacle> obstacles;
    platform::NavMeshBuildSettings settings;
};

// Generates the scene with this build index and turns its buildings into obstacles, with the
// settings taken from the content's tunables. Aborts when the content cannot be loaded, since
// there would be nothing to measure.
CityInput LoadCity(int buildIndex) {
    auto content = game::LoadContent(game::DefaultAssetDir()).content;
    if (!content) std::abort();
    CityInput in;
    in.plan = game::CityGenerator(content->city).Generate(*content->city.Scene(buildIndex));
    for (const auto& b : in.plan.buildings) {
        // s holds half sizes, so the corners lie either side of the centre: a building at x = 10
        // that is 4 wide spans x from 8 to 12. The corners run in order around the footprint, with
        // z as the second coordinate.
        const auto p = b.box.position, s = b.box.size * 0.5f;
        platform::NavObstacle o;
        o.corners = {platform::Vec2(p.x - s.x, p.z - s.z), platform::Vec2(p.x + s.x, p.z - s.z),
                     platform::Vec2(p.x + s.x, p.z + s.z), platform::Vec2(p.x - s.x, p.z + s.z)};
        // A building's position is at its base, not its middle, so the top is a full height above
        // it.
        o.bottom = p.y;
        o.top = p.y + b.box.size.y;
        in.obstacles.push_back(o);
    }
    in.settings.cellSize = content->tunables.NavMesh.cellSize;
    in.settings.agentRadius = content->tunables.NavMesh.agentRadius;
    in.settings.agentHeight = content->tunables.NavMesh.agentHeight;
    return in;
}

// Bakes the whole mesh anew in each iteration. The city is prepared before the loop, so only the
// bake is timed.
void BM_BakeCityNavMesh(benchmark::State& state) {
    const CityInput in = LoadCity(static_cast<int>(state.range(0)));
    int polygons = 0;
    for (auto _ : state) {
        std::string error;
        auto mesh = platform::NavMesh::Bake(in.settings, {-in.plan.halfExtentX, -in.plan.halfExtentZ},
                                            {in.plan.halfExtentX, in.plan.halfExtentZ}, 0.f, in.obstacles, &error);
        if (!mesh)
            state.SkipWithError(error.c_str());
        else
            polygons = mesh->polygonCount();
    }
    // Polygons are those of the last successful bake, or 0 if none succeeded.
    state.counters["polygons"] = polygons;
    state.counters["buildings"] = static_cast<double>(in.obstacles.size());
}
BENCHMARK(BM_BakeCityNavMesh)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The same mesh loaded from the copy a bake keeps, as a later launch does.
void BM_LoadKeptCityNavMesh(benchmark::State& state) {
    // One bake and one save happen before the loop; only computing the key and loading the file
    // are timed.
    const CityInput in = LoadCity(static_cast<int>(state.range(0)));
    // The area is centred on the origin, so negating one corner gives the other: (-60, -40)
    // becomes (60, 40).
    const platform::Vec2 areaMin(-in.plan.halfExtentX, -in.plan.halfExtentZ), areaMax(-areaMin);
    std::string error;
    auto baked = platform::NavMesh::Bake(in.settings, areaMin, areaMax, 0.f, in.obstacles, &error);
    if (!baked) std::abort();
    // The process id in the name keeps benchmark runs going on at the same time from sharing a
    // file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("bench-navmesh-" + std::to_string(::getpid()) + ".navmesh"))
            .string();
    // The key must be made from the same inputs here and in the loop, or the saved copy would not
    // match what the load asks for.
    const std::uint64_t key = platform::NavMeshBakeKey(in.settings, areaMin, areaMax, 0.f, in.obstacles);
    if (!platform::SaveNavMeshCache(file, key, *baked, &error)) state.SkipWithError(error.c_str());
    for (auto _ : state) {
        // The key is part of every load: it hashes the inputs and looks at the programs.
        auto mesh =
            platform::LoadNavMeshCache(file, platform::NavMeshBakeKey(in.settings, areaMin, areaMax, 0.f, in.obstacles),
                                       in.settings, &error);
        if (!mesh) state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(mesh);
    }
    std::filesystem::remove(file);
    state.counters["bytes"] = static_cast<double>(baked->tileData().size());
}
BENCHMARK(BM_LoadKeptCityNavMesh)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// One frame of the large city's crowd as a round has it: ten bots walking from crossing to
// crossing, each sent on to another when it comes within 3 units, as the bots are. Nearly
// all of it is the navigation library's crowd step (corners, avoidance sampling).
void BM_CityCrowdFrame(benchmark::State& state) {
    auto content = game::LoadContent(game::DefaultAssetDir()).content;
    if (!content) std::abort();
    const game::CityPlan plan = game::CityGenerator(content->city).Generate(*content->city.Scene(2));
    platform::Engine engine(11);
    for (const auto& b : plan.buildings) {
        auto& o = engine.CreateObject("Building");
        o.setLayer(1);
        o.transform().setPosition(platform::Vec3(b.box.position.x, b.box.position.y, b.box.position.z));
        o.transform().setEulerAngles(platform::Vec3(0, b.box.yaw, 0));
        // The object stands at the building's base, so the box is raised by half its height: one
        // 12 high gets its centre at 6 and reaches from 0 to 12 above the object.
        o.AddComponent<platform::BoxCollider>(platform::Vec3(0, b.box.size.y * 0.5f, 0),
                                              platform::Vec3(b.box.size.x, b.box.size.y, b.box.size.z));
    }
    auto* surface = engine.CreateObject("Navigation").AddComponent<platform::NavMeshSurface>();
    surface->areaMin = {-plan.halfExtentX, -plan.halfExtentZ};
    surface->areaMax = {plan.halfExtentX, plan.halfExtentZ};
    // A bit mask, not a layer number: 1u << 1 selects layer 1, which the buildings were given
    // above. Change both together.
    surface->obstacleLayers = 1u << 1;
    surface->settings.cellSize = content->tunables.NavMesh.cellSize;
    surface->settings.agentRadius = content->tunables.NavMesh.agentRadius;
    surface->settings.agentHeight = content->tunables.NavMesh.agentHeight;
    surface->maxAgents = content->tunables.NavMesh.maxAgents;
    if (!surface->BuildNavMesh()) std::abort();
    std::vector<platform::Vec3> crossings;
    for (const auto& p : plan.wanderPoints.children) crossings.emplace_back(p.position.x, 0.f, p.position.z);
    // With fewer than two crossings no bot could have a destination other than its start, and with
    // none the modulo below would divide by zero.
    if (crossings.size() < 2) std::abort();
    std::vector<platform::NavMeshAgent*> bots;
    std::size_t next = 0;
    for (int i = 0; i < 10; ++i) {
        auto& bot = engine.CreateObject("Bot");
        // The shared counter strides through the list by 7. With 20 crossings the first bot starts
        // at 0 and heads for 7, the second starts at 14 and heads for 1 (21 % 20). The stride
        // reaches every crossing as long as their number is not a multiple of 7.
        bot.transform().setPosition(crossings[(next++ * 7) % crossings.size()]);
        auto* agent = bot.AddComponent<platform::NavMeshAgent>();
        agent->speed = content->tunables.slimeCharacter.botAgentSpeed;
        agent->acceleration = content->tunables.slimeCharacter.botAgentAcceleration;
        agent->radius = content->tunables.slimeCharacter.botAgentRadius;
        agent->SetDestination(crossings[(next++ * 7) % crossings.size()]);
        bots.push_back(agent);
    }
    for (int i = 0; i < 120; ++i) engine.Frame(1.f / 60);  // all joined and under way
    for (auto _ : state) {
        for (auto* agent : bots) {
            const platform::Vec3 at = agent->transform().position();
            // Distance is measured on the ground plane, so a difference in height between the
            // agent and its destination does not delay the next target.
            if (glm::length(platform::Vec2(at.x - agent->destination().x, at.z - agent->destination().z)) <= 3.f)
                agent->SetDestination(crossings[(next++ * 7) % crossings.size()]);
        }
        engine.Frame(1.f / 60);
    }
    int moving = 0;
    // Counted once, after the last frame: the bots whose speed is then above 0.5.
    for (auto* agent : bots) moving += glm::length(agent->velocity()) > 0.5f;
    state.counters["agents"] = static_cast<double>(bots.size());
    state.counters["moving"] = moving;
    // Setup advanced the counter twice for each bot, once for the start and once for the first
    // destination. With ten bots, a final value of 26 means 6 retargets, those made while warming
    // up excluded, as that loop makes none.
    state.counters["retargets"] = static_cast<double>(next - 2 * bots.size());
}
BENCHMARK(BM_CityCrowdFrame)->Unit(benchmark::kMicrosecond);

// Times one query over a mesh baked beforehand, between opposite corners of the city.
void BM_PathAcrossTheCity(benchmark::State& state) {
    const CityInput in = LoadCity(2);
    std::string error;
    auto mesh = platform::NavMesh::Bake(in.settings, {-in.plan.halfExtentX, -in.plan.halfExtentZ},
                                        {in.plan.halfExtentX, in.plan.halfExtentZ}, 0.f, in.obstacles, &error);
    if (!mesh) std::abort();
    std::vector<platform::Vec3> corners;
    // Both ends are pulled 5 units in from the edge of the baked area: with half extents of 100
    // the path runs from (-95, -95) to (95, 95).
    const platform::Vec3 from(-in.plan.halfExtentX + 5, 0, -in.plan.halfExtentZ + 5);
    const platform::Vec3 to(in.plan.halfExtentX - 5, 0, in.plan.halfExtentZ - 5);
    for (auto _ : state) benchmark::DoNotOptimize(mesh->FindPath(from, to, &corners));
    state.counters["corners"] = static_cast<double>(corners.size());
}
BENCHMARK(BM_PathAcrossTheCity)->Unit(benchmark::kMicrosecond);

}  // namespace
