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

bool InsideWall(const Vec3& p, float margin = 0) {
    return std::abs(p.x) < 10 + margin && std::abs(p.z) < 5 + margin;
}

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
        for (float t = 0; t <= 1.f; t += 0.05f)
            EXPECT_FALSE(InsideWall(glm::mix(corners[i - 1], corners[i], t)));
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

}  // namespace
}  // namespace platform
