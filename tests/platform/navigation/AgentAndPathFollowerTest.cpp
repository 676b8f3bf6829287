#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "physics/PhysicsTestSupport.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/PathFollower.h"

using namespace platform;
using namespace platform::testing;

namespace {

TEST(NavMeshAgent, ReachesItsDestinationOnTheGroundAndFacesItsWay) {
    Engine engine;
    SceneObject& bot = engine.CreateObject("Bot");
    bot.transform().setPosition({0, 1.5f, 0});
    auto* agent = bot.AddComponent<NavMeshAgent>();
    agent->speed = 4;
    agent->acceleration = 8;
    agent->angularSpeed = 360;
    ASSERT_TRUE(agent->SetDestination({10, 7, 0}));
    Frames(engine, 10);
    EXPECT_GT(glm::length(agent->velocity()), 0.5f);
    EXPECT_LE(glm::length(agent->velocity()), 4.f + 1e-4f);
    // Facing +x, where it goes.
    EXPECT_NEAR(bot.transform().forward().x, 1.f, 0.05f);

    Frames(engine, 250);  // five seconds is plenty for 10 units at 4 per second
    EXPECT_NEAR(agent->remainingDistance(), 0.f, 1e-3f);
    EXPECT_NEAR(bot.transform().position().x, 10.f, 1e-3f);
    EXPECT_FLOAT_EQ(bot.transform().position().y, 1.5f);
    EXPECT_EQ(agent->velocity(), Vec3(0));
}

TEST(NavMeshAgent, StaysStillWithoutSpeedOrWhenStopped) {
    struct Case {
        const char* what;
        float speed, acceleration;
        bool stopped;
    };
    for (const Case c :
         {Case{"speed and acceleration 0", 0, 0, false}, Case{"speed 0", 0, 8, false}, Case{"stopped", 4, 8, true}}) {
        Engine engine;
        SceneObject& bot = engine.CreateObject("Bot");
        auto* agent = bot.AddComponent<NavMeshAgent>();
        agent->speed = c.speed;
        agent->acceleration = c.acceleration;
        agent->setIsStopped(c.stopped);
        agent->SetDestination({10, 0, 10});
        Frames(engine, 100);
        EXPECT_EQ(bot.transform().position(), Vec3(0)) << c.what;
        EXPECT_NEAR(agent->remainingDistance(), std::sqrt(200.f), 1e-4f) << c.what;
    }
}

TEST(NavMeshAgent, StopsAtItsStoppingDistanceAndResumes) {
    Engine engine;
    SceneObject& bot = engine.CreateObject("Bot");
    auto* agent = bot.AddComponent<NavMeshAgent>();
    agent->stoppingDistance = 2;
    agent->SetDestination({0, 0, 10});
    Frames(engine, 300);
    EXPECT_NEAR(agent->remainingDistance(), 2.f, 1e-3f);
    agent->SetDestination({0, 0, -10});
    agent->setIsStopped(true);
    Frames(engine, 10);
    EXPECT_NEAR(bot.transform().position().z, 8.f, 1e-3f);
    agent->setIsStopped(false);
    Frames(engine, 10);
    EXPECT_LT(bot.transform().position().z, 8.f);
}

std::shared_ptr<const Path> Square(Path::Kind kind = Path::Kind::Polyline) {
    // 40 units around, counter-clockwise seen from above.
    return std::make_shared<Path>(std::vector<Vec3>{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true, kind);
}

TEST(PathFollower, MovesAtItsSpeedFromItsStartShareAndLoops) {
    Engine engine;
    SceneObject& car = engine.CreateObject("Car");
    auto* follower = car.AddComponent<PathFollower>(Square(), 4.f, 0.95f);
    Frames(engine, 1);
    // 0.95 of 40 is on the last side, heading back to the start along -z.
    const float start = follower->share();
    EXPECT_NEAR(start, 0.95f + 4 * kStep / 40, 1e-4f);
    EXPECT_NEAR(car.transform().position().x, 0.f, 1e-4f);
    EXPECT_NEAR(car.transform().forward().z, -1.f, 1e-4f);

    Frames(engine, 50);  // one second: 4 units, past the end
    EXPECT_NEAR(follower->share(), start + 4.f / 40 - 1.f, 1e-3f);
    EXPECT_NEAR(car.transform().position().x, 4 * (follower->share() * 40 > 0 ? follower->share() : 0) * 10, 1e-2f);
    EXPECT_NEAR(car.transform().forward().x, 1.f, 1e-4f);

    follower->setEnabled(false);
    const Vec3 parked = car.transform().position();
    Frames(engine, 10);
    EXPECT_EQ(car.transform().position(), parked);
}

TEST(PathFollower, HoldsItsSidewaysOffsetAndSplinesPassThroughTheirPoints) {
    Engine engine;
    SceneObject& walker = engine.CreateObject("Walker");
    auto* follower = walker.AddComponent<PathFollower>(Square(), 1.f, 0.1f);
    follower->motionOffset = {1.5f, 0.5f};
    Frames(engine, 1);
    // On the first side heading +x: right of travel is -z.
    EXPECT_NEAR(walker.transform().position().z, -1.5f, 1e-4f);
    EXPECT_NEAR(walker.transform().position().y, 0.5f, 1e-4f);

    const auto spline = Square(Path::Kind::CatmullRom);
    for (const Vec3& p : spline->points()) {
        float best = 1e9f;
        for (int i = 0; i <= 400; ++i) best = std::min(best, glm::length(spline->Evaluate(i / 400.f) - p));
        EXPECT_LT(best, 0.1f);
    }
}

// Where a follower stands, by the plain reading: the spot searched afresh, the point there and
// the offset right of (and above) the direction it travels.
Vec3 PlainPlace(const Path& path, float distance, bool backwards, Vec2 offset) {
    const Path::Spot spot = path.Locate(distance);
    const Vec3 forward = path.DirectionAt(spot);
    const Vec3 right = backwards ? Path::SideOf(-forward) : path.SideAt(spot);
    return path.PointAt(spot) + right * offset.x + Vec3(0, 1, 0) * offset.y;
}

// Followers keep what they worked out for the segment they stand on; every frame must still
// come out as the plain reading to the bit, across corners, segments of no length, turns at
// the ends, a change of offset on a segment and a change of path.
TEST(PathFollower, PlacesEachFrameExactlyAsThePlainReading) {
    const std::vector<Vec3> street = {{0.3f, 0, -0.f}, {40.7f, 0, 0}, {40.7f, 0, 25.1f}, {-3.9f, 0, 25.1f}};
    struct Case {
        const char* what;
        std::vector<Vec3> points;
        bool closed;
        Path::Kind kind;
        PathFollower::Wrap wrap;
        float speed, start;
        Vec2 offset;
    };
    const std::vector<Case> cases = {
        {"street loop", street, true, Path::Kind::Polyline, PathFollower::Wrap::Loop, 9.f, 0.9f, {1.5f, 0}},
        {"repeated points, there and back",
         {{0, 0, 0}, {0, 0, 0}, {3, 0, 0}, {3, 0, 0}, {3, 0, 4}, {3, 0, 4}},
         false,
         Path::Kind::Polyline,
         PathFollower::Wrap::PingPong,
         5.f,
         0.2f,
         {-0.5f, 0.25f}},
        {"spline to a stop", street, false, Path::Kind::CatmullRom, PathFollower::Wrap::Stop, 11.f, 0.3f, {-0.f, 0}},
    };
    for (const Case& c : cases) {
        Engine engine;
        SceneObject& walker = engine.CreateObject("Walker");
        auto* follower =
            walker.AddComponent<PathFollower>(std::make_shared<Path>(c.points, c.closed, c.kind), c.speed, c.start);
        follower->wrap = c.wrap;
        follower->faceDirection = false;
        follower->motionOffset = c.offset;
        float last = -1;
        bool backwards = false;
        for (int frame = 0; frame < 240; ++frame) {
            if (frame == 60) follower->motionOffset = {c.offset.x * 2 + 0.5f, c.offset.y};
            if (frame == 120) {
                // A new path of the same name in the old one's place, shifted: nothing kept
                // for the old may serve it.
                std::vector<Vec3> shifted = c.points;
                for (Vec3& p : shifted) p += Vec3(0.25f, 0, 0.5f);
                follower->path = nullptr;
                follower->path = std::make_shared<Path>(shifted, c.closed, c.kind);
            }
            Frames(engine, 1);
            const float d = follower->distance();
            if (frame > 0 && d != last) backwards = d < last;
            if (c.wrap == PathFollower::Wrap::Loop) backwards = false;
            last = d;
            const Vec3 want = PlainPlace(*follower->path, d, backwards, follower->motionOffset);
            const Vec3 got = walker.transform().localPosition();
            ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                << c.what << ", frame " << frame << ": " << got.x << " " << got.y << " " << got.z << " against "
                << want.x << " " << want.y << " " << want.z;
        }
    }
}

}  // namespace
