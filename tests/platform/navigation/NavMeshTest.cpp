// The navigation mesh and its crowd: paths around obstacles, agents that keep out of them.
#include <gtest/gtest.h>

#include "EngineTestSupport.h"
#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/NavMeshSurface.h"
#include "platform/physics/BoxCollider.h"

namespace platform {
namespace {

using testing::Step;

// A 20 x 10 wall across the middle of a 60 x 60 square, between x = -10 and 10.
NavObstacle Wall() {
    NavObstacle o;
    o.corners = {Vec2(-10, -5), Vec2(10, -5), Vec2(10, 5), Vec2(-10, 5)};
    o.top = 8;
    return o;
}

bool InsideWall(const Vec3& p, float margin = 0) { return std::abs(p.x) < 10 + margin && std::abs(p.z) < 5 + margin; }

// A navigation surface over the 60 x 60 square, not baked yet.
NavMeshSurface* Square(SceneObject& object) {
    auto* surface = object.AddComponent<NavMeshSurface>();
    surface->areaMin = {-30, -30};
    surface->areaMax = {30, 30};
    return surface;
}

TEST(NavMesh, PathGoesAroundABuildingThatBlocksTheStraightLine) {
    std::string error;
    auto mesh = NavMesh::Bake({}, {-30, -30}, {30, 30}, 0.f, {Wall()}, &error);
    ASSERT_TRUE(mesh) << error;
    std::vector<Vec3> corners;
    ASSERT_TRUE(mesh->FindPath({0, 0, -20}, {0, 0, 20}, &corners));
    ASSERT_GE(corners.size(), 3u);  // the ends and at least one corner of the wall
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) {
        length += glm::length(corners[i] - corners[i - 1]);
        // No leg cuts through the wall.
        for (float t = 0; t <= 1.f; t += 0.05f) EXPECT_FALSE(InsideWall(glm::mix(corners[i - 1], corners[i], t)));
    }
    EXPECT_GT(length, 40.f + 1.f);
    EXPECT_NEAR(corners.back().z, 20.f, 0.5f);

    // A point inside the wall snaps to the walkable ground beside it.
    Vec3 near;
    ASSERT_TRUE(mesh->ClosestPoint({0, 0, 0}, 12, &near));
    EXPECT_FALSE(InsideWall(near));
}

TEST(NavMesh, BadAreaIsRefusedWithAMessage) {
    std::string error;
    EXPECT_FALSE(NavMesh::Bake({}, {10, 10}, {-10, -10}, 0.f, {}, &error));
    EXPECT_FALSE(error.empty());
}

// The scene's surface bakes its own static boxes and its crowd walks an agent round the wall.
TEST(NavMeshSurfaceTest, AgentWalksAroundTheWallAndKeepsItsInterface) {
    Engine engine;
    auto& wall = engine.CreateObject("Wall");
    wall.setLayer(3);
    wall.AddComponent<BoxCollider>(Vec3(0, 4, 0), Vec3(20, 8, 10));
    auto& trigger = engine.CreateObject("TriggerZone");  // triggers and other layers are not obstacles
    trigger.setLayer(3);
    trigger.AddComponent<BoxCollider>(Vec3(0, 1, 15), Vec3(60, 2, 4))->setIsTrigger(true);

    auto& navigation = engine.CreateObject("Navigation");
    auto* surface = Square(navigation);
    surface->obstacleLayers = 1u << 3;
    ASSERT_TRUE(surface->BuildNavMesh());
    EXPECT_EQ(surface->obstacleCount(), 1);

    auto& walker = engine.CreateObject("Walker");
    walker.transform().setPosition({0, 0, -20});
    auto* agent = walker.AddComponent<NavMeshAgent>();
    agent->speed = 6;
    agent->acceleration = 20;
    ASSERT_TRUE(agent->SetDestination({0, 0, 20}));
    Step(engine, 2);
    EXPECT_TRUE(agent->onNavMesh());
    EXPECT_GT(agent->remainingDistance(), 41.f);  // along the path, longer than the straight line

    bool enteredWall = false;
    for (int i = 0; i < 60 * 20 && agent->remainingDistance() > 0.2f; ++i) {
        Step(engine, 1);
        enteredWall = enteredWall || InsideWall(walker.transform().position());
    }
    EXPECT_FALSE(enteredWall);
    EXPECT_LT(glm::length(walker.transform().position() - Vec3(0, 0, 20)), 0.5f);

    // Stopped, it brakes and stays put with its destination kept; resumed, it moves on.
    agent->SetDestination({20, 0, 20});
    Step(engine, 30);
    agent->setIsStopped(true);
    Step(engine, 30);
    const Vec3 at = walker.transform().position();
    Step(engine, 30);
    EXPECT_LT(glm::length(walker.transform().position() - at), 0.05f);
    EXPECT_EQ(agent->destination(), Vec3(20, 0, 20));
    agent->setIsStopped(false);
    Step(engine, 30);
    EXPECT_GT(glm::length(walker.transform().position() - at), 1.f);

    // A speed of 0 holds it too.
    agent->speed = 0;
    Step(engine, 30);
    const Vec3 held = walker.transform().position();
    Step(engine, 30);
    EXPECT_LT(glm::length(walker.transform().position() - held), 0.05f);
}

// Agents find the scene's surface whenever one is enabled with a mesh, and walk straight
// while there is none: before it is baked, while it is switched off, after it is gone.
TEST(NavMeshSurfaceTest, AgentsTakeUpTheEnabledBakedSurfaceOnly) {
    Engine engine;
    auto& navigation = engine.CreateObject("Navigation");
    auto* surface = Square(navigation);
    auto& walker = engine.CreateObject("Walker");
    auto* agent = walker.AddComponent<NavMeshAgent>();
    agent->SetDestination({10, 0, 10});
    Step(engine, 2);
    EXPECT_FALSE(agent->onNavMesh());  // not baked yet

    ASSERT_TRUE(surface->BuildNavMesh());
    surface->setEnabled(false);
    Step(engine, 2);
    EXPECT_FALSE(agent->onNavMesh());
    surface->setEnabled(true);
    Step(engine, 1);
    EXPECT_TRUE(agent->onNavMesh());

    // Baked again (say, after the scene changed), it takes its agents on where they stand.
    Step(engine, 10);
    ASSERT_TRUE(surface->BuildNavMesh());
    const Vec3 before = walker.transform().position();
    Step(engine, 10);
    EXPECT_TRUE(agent->onNavMesh());
    EXPECT_GT(glm::length(walker.transform().position() - before), 0.1f);

    engine.Destroy(&navigation);
    Step(engine, 1);
    EXPECT_FALSE(agent->onNavMesh());
    const Vec3 at = walker.transform().position();
    Step(engine, 10);
    EXPECT_GT(glm::length(walker.transform().position() - at), 0.1f);  // walking straight on
}

// An agent on the crowd turns towards where it goes at its angular speed, from the heading it
// has now: turned round by game code after walking straight a while, it turns back from there.
TEST(NavMeshSurfaceTest, AnAgentTurnedByGameCodeTurnsBackFromWhereItWasTurnedTo) {
    Engine engine;
    auto& navigation = engine.CreateObject("Navigation");
    auto* surface = Square(navigation);
    ASSERT_TRUE(surface->BuildNavMesh());

    auto& walker = engine.CreateObject("Walker");
    walker.transform().setPosition({0, 0, -20});
    auto* agent = walker.AddComponent<NavMeshAgent>();
    agent->speed = 3;
    agent->acceleration = 50;
    agent->angularSpeed = 90;
    ASSERT_TRUE(agent->SetDestination({0, 0, 25}));
    Step(engine, 60);
    EXPECT_NEAR(walker.transform().eulerAngles().y, 0.f, 0.5f);  // facing +z, its way

    walker.transform().setEulerAngles({0, 150, 0});
    Step(engine, 1);
    const float dt = engine.time().deltaTime;
    EXPECT_NEAR(walker.transform().eulerAngles().y, 150.f - 90.f * dt, 0.05f);
    Step(engine, 200);
    EXPECT_NEAR(walker.transform().eulerAngles().y, 0.f, 0.5f);
}


// The footprints of the buildings of a 615 x 315 city of 50-wide blocks, where the crowd once
// walked an agent round one building for good. Its mesh was cut into strips as long as the
// streets; the path search, which prices a step by the middles of the edges it crosses, sent
// the agent five times the distance round the far end of the streets, and on the way the
// crowd's local shortcut search, priced the same way, spliced the way back round the building
// it had just passed into its corridor, again and again.
struct Footprint {
    float x0, z0, x1, z1;
};
const Footprint kCity[] = {
    {-292.06, -139.71, -276.54, -112.81}, {-269.72, -140.01, -257.93, -109.43}, {-292.06, 8.40, -263.10, 15.89},
    {-291.17, 20.22, -258.92, 29.76},     {-238.05, 7.72, -212.20, 19.87},      {-236.45, 27.13, -210.91, 40.49},
    {-189.99, -141.98, -162.71, -132.98}, {-192.29, -129.42, -160.74, -122.57}, {-189.37, -115.31, -158.55, -108.47},
    {-191.66, -89.76, -183.03, -58.93},   {-177.66, -91.05, -170.35, -59.39},   {-167.08, -91.84, -157.56, -64.33},
    {-141.72, -92.42, -133.30, -57.54},   {-128.90, -92.49, -121.25, -58.62},   {-115.76, -92.09, -107.53, -60.61},
    {-141.51, -40.50, -108.39, -28.20},   {-141.61, -20.90, -108.02, -8.13},    {-140.90, 8.69, -133.12, 22.87},
    {-141.11, 27.17, -133.30, 40.04},     {-129.79, 7.82, -120.70, 23.39},      {-129.18, 26.85, -120.50, 41.74},
    {-114.78, 7.91, -107.88, 22.17},      {-115.98, 27.81, -108.04, 39.26},     {-142.44, 58.03, -132.97, 73.44},
    {-128.43, 58.54, -121.50, 69.77},     {-129.79, 77.83, -120.76, 89.66},     {-116.08, 59.70, -109.04, 70.91},
    {-142.09, 109.80, -133.02, 121.94},   {-128.94, 107.70, -120.44, 122.80},   {-129.37, 126.74, -120.21, 141.70},
    {-115.85, 109.03, -107.88, 121.90},   {-116.16, 126.79, -108.54, 140.96},   {-40.00, -85.50, -26.91, -58.82},
    {-23.46, -84.90, -10.57, -58.44},     {-34.47, 8.59, -8.94, 21.43},         {-41.15, 27.15, -13.47, 38.53},
    {8.46, -89.77, 15.67, -77.92},        {7.67, -70.90, 17.08, -57.83},        {20.71, -92.30, 27.74, -77.63},
    {21.29, -73.36, 28.25, -60.40},       {35.62, -91.72, 42.48, -77.45},       {11.61, -41.72, 40.88, -30.22},
    {10.99, -23.36, 36.44, -9.64},        {7.61, 8.21, 23.10, 37.58},           {27.63, 13.42, 39.36, 37.94},
    {7.74, 107.71, 15.95, 120.89},        {9.17, 127.16, 17.03, 142.19},        {21.17, 108.09, 29.39, 122.13},
    {20.45, 126.70, 29.72, 141.84},       {32.87, 107.61, 42.17, 120.38},       {32.86, 126.58, 42.39, 142.36},
    {57.76, -42.10, 67.13, -26.68},       {57.68, -21.85, 65.68, -10.54},       {70.97, -22.84, 79.82, -7.71},
    {83.32, -42.00, 92.48, -27.05},       {82.95, -23.39, 92.30, -10.85},       {57.57, 9.13, 65.15, 38.05},
    {70.48, 7.64, 79.27, 42.47},          {84.14, 7.61, 91.31, 38.65},          {57.60, 60.10, 90.83, 72.51},
    {58.76, 79.02, 91.84, 90.38},         {108.53, -140.66, 139.17, -133.21},   {108.53, -129.32, 134.44, -121.11},
    {107.70, -116.92, 139.87, -108.79},   {107.75, -92.45, 142.45, -82.91},     {112.11, -79.69, 136.91, -72.05},
    {112.10, -67.14, 137.28, -58.07},     {107.77, 8.96, 141.91, 17.05},        {110.98, 33.06, 135.58, 41.87},
    {158.13, -91.00, 170.49, -61.20},     {176.51, -89.01, 192.33, -61.12},     {158.30, 7.90, 172.65, 22.68},
    {178.87, 10.27, 190.32, 22.66},       {177.44, 27.72, 192.41, 42.02},       {157.51, 60.97, 166.96, 72.63},
    {157.65, 79.56, 166.66, 91.87},       {170.56, 58.02, 179.33, 72.43},       {170.29, 76.60, 179.42, 92.12},
    {207.97, -92.29, 221.68, -58.06},     {226.99, -90.08, 240.96, -57.95},     {207.58, -40.75, 217.10, -28.58},
    {207.87, -23.50, 216.48, -7.54},      {220.89, -41.86, 227.68, -27.11},     {220.39, -22.64, 229.66, -10.32},
    {233.05, -41.20, 241.98, -28.22},     {232.89, -23.38, 240.54, -11.25},     {207.75, 9.64, 215.04, 23.23},
    {207.67, 26.97, 216.27, 41.92},       {220.28, 8.49, 229.64, 23.21},        {233.31, 7.88, 242.39, 22.89},
    {233.17, 26.51, 241.67, 42.36},       {210.24, 57.98, 241.55, 70.93},       {211.42, 80.17, 239.53, 92.11},
    {208.80, 113.41, 216.83, 142.04},     {220.28, 108.33, 227.89, 140.90},     {234.17, 108.69, 242.36, 141.88},
    {270.25, -91.44, 277.20, -77.87},     {270.57, -73.46, 279.46, -57.66},     {283.03, -71.38, 291.37, -59.52},
    {258.05, 9.82, 267.01, 22.36},        {258.38, 27.06, 266.48, 41.29},       {270.20, 7.60, 279.60, 23.24},
    {270.32, 26.65, 279.64, 40.46},       {285.05, 7.73, 292.27, 23.43},        {283.32, 27.68, 291.98, 40.87},
    {257.70, 57.85, 266.50, 92.48},       {271.32, 58.08, 278.86, 89.00},       {282.85, 57.88, 292.49, 89.56},
};

TEST(NavMeshSurfaceTest, AnAgentReachesADestinationItOnceCircledAround) {
    Engine engine;
    for (const auto& f : kCity) {
        auto& b = engine.CreateObject("Building");
        b.transform().setPosition({(f.x0 + f.x1) / 2, 0, (f.z0 + f.z1) / 2});
        b.AddComponent<BoxCollider>(Vec3(0, 5, 0), Vec3(f.x1 - f.x0, 10, f.z1 - f.z0));
    }
    auto& navigation = engine.CreateObject("Navigation");
    auto* surface = navigation.AddComponent<NavMeshSurface>();
    surface->areaMin = {-307.5f, -157.5f};
    surface->areaMax = {307.5f, 157.5f};
    surface->settings.cellSize = 1.f;
    ASSERT_TRUE(surface->BuildNavMesh());

    auto& walker = engine.CreateObject("Walker");
    walker.transform().setPosition({80, 0, 40});
    auto* agent = walker.AddComponent<NavMeshAgent>();
    agent->speed = 4.25f;
    agent->acceleration = 20;
    agent->radius = 0.8f;
    const Vec3 goal(20, 0, 120);
    ASSERT_TRUE(agent->SetDestination(goal));
    std::vector<Vec3> corners;
    ASSERT_TRUE(surface->navMesh()->FindPath({80, 0, 40}, goal, &corners));
    float length = 0;
    for (std::size_t i = 1; i < corners.size(); ++i) length += glm::length(corners[i] - corners[i - 1]);
    // Well within twice the time the path takes at full speed.
    const int frames = static_cast<int>(2 * length / agent->speed * 60);
    int frame = 0;
    for (; frame < frames && agent->remainingDistance() > 1.f; ++frame) Step(engine, 1);
    EXPECT_LT(frame, frames) << "still " << agent->remainingDistance() << " to go, at "
                             << walker.transform().position().x << ", " << walker.transform().position().z
                             << "; the path is " << length << " long";
    EXPECT_LT(glm::length(walker.transform().position() - goal), 1.5f);
}


// Across the same city the path search takes the way a walker would, not one five times as
// long round the far end of the streets.
TEST(NavMesh, PathsAcrossACityStayCloseToTheStraightLine) {
    std::vector<NavObstacle> buildings;
    for (const auto& f : kCity) {
        NavObstacle o;
        o.corners = {Vec2(f.x0, f.z0), Vec2(f.x1, f.z0), Vec2(f.x1, f.z1), Vec2(f.x0, f.z1)};
        o.top = 10;
        buildings.push_back(o);
    }
    NavMeshBuildSettings settings;
    settings.cellSize = 1.f;
    std::string error;
    auto mesh = NavMesh::Bake(settings, {-307.5f, -157.5f}, {307.5f, 157.5f}, 0.f, buildings, &error);
    ASSERT_TRUE(mesh) << error;
    auto length = [&](const Vec3& from, const Vec3& to) {
        std::vector<Vec3> corners;
        EXPECT_TRUE(mesh->FindPath(from, to, &corners));
        float sum = 0;
        for (std::size_t i = 1; i < corners.size(); ++i) sum += glm::length(corners[i] - corners[i - 1]);
        return sum;
    };
    EXPECT_LT(length({80, 0, 40}, {20, 0, 120}), 1.3f * 100.f);
    double walked = 0, straight = 0;
    for (int i = 0; i < 40; ++i) {
        const Vec3 a(-280 + 14.f * i, 0, -150 + 50 * (i % 7)), b(250 - 12.f * i, 0, 100 - 50 * (i % 5));
        walked += length(a, b);
        straight += glm::length(b - a);
    }
    // Streets at right angles make a walk up to about a quarter longer than the crow flies.
    EXPECT_LT(walked, 1.3 * straight);
}


}  // namespace
}  // namespace platform
