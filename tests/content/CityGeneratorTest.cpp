#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "content/CityGenerator.h"
#include "content/ContentLoader.h"

namespace game {
namespace {

const Content& Shipped() {
    // Loaded on the first call and kept until the process ends, so references into it stay valid
    // between tests. A failed load is kept as well, and later calls throw the same error again
    // without loading anew.
    static const ContentResult r = LoadContent(SLIME_ASSET_DIR);
    if (!r.ok()) throw std::runtime_error(r.error);
    return *r.content;
}

const CitySceneParams& Scene(int buildIndex) {
    const CitySceneParams* p = Shipped().city.Scene(buildIndex);
    if (!p) throw std::runtime_error("no scene");
    return *p;
}

// The rectangle a box covers on the ground, along the world axes.
struct Foot {
    float x0, z0, x1, z1;
};
Foot FootOf(const PlanBox& b) {
    // Rounds the yaw to quarter turns; an odd number swaps width and depth. A box 4 wide and 10
    // deep at yaw 90 covers 10 along x and 4 along z. The test is against 0, not 1, because -90
    // gives a remainder of -1.
    const bool turned = static_cast<int>(std::lround(b.yaw / 90.f)) % 2 != 0;
    const float hx = (turned ? b.size.z : b.size.x) / 2.f, hz = (turned ? b.size.x : b.size.z) / 2.f;
    return {b.position.x - hx, b.position.z - hz, b.position.x + hx, b.position.z + hz};
}

TEST(ContentCity, SameSeedSamePlanOtherSeedOtherPlan) {
    CityGenerator gen(Shipped().city);
    for (int bi : {1, 2}) {
        const CityPlan a = gen.Generate(Scene(bi));
        const CityPlan b = gen.Generate(Scene(bi));
        EXPECT_TRUE(a == b) << "scene " << bi;
        // The parameters are the same and only the seed differs. Props and cars are also compared
        // by themselves, so a difference in some other part of the plan is not enough to pass.
        const CityPlan c = gen.Generate(Scene(bi), Scene(bi).seed + 1);
        EXPECT_FALSE(a == c) << "scene " << bi;
        EXPECT_NE(a.props, c.props);
        EXPECT_NE(a.cars, c.cars);
    }
    EXPECT_TRUE(gen.GenerateHome(Shipped().city.home) == gen.GenerateHome(Shipped().city.home));
    EXPECT_TRUE(gen.GenerateArena(Shipped().city.arena) == gen.GenerateArena(Shipped().city.arena));
}

TEST(ContentCity, PlayScenesAreRealCities) {
    CityGenerator gen(Shipped().city);
    struct Expect {
        int buildIndex;
        std::size_t minProps, maxProps;
        float vsBound;
    };
    for (const Expect e : {Expect{1, 1500, 4500, 80.f}, Expect{2, 3000, 8000, 120.f}}) {
        SCOPED_TRACE("scene " + std::to_string(e.buildIndex));
        const CitySceneParams& p = Scene(e.buildIndex);
        const CityPlan plan = gen.Generate(p);
        EXPECT_GE(plan.props.size(), e.minProps);
        EXPECT_LE(plan.props.size(), e.maxProps);
        EXPECT_GE(plan.cars.size(), 20u);
        EXPECT_LE(plan.cars.size(), 40u);
        EXPECT_GE(plan.pedestrians.size(), 40u);
        EXPECT_LE(plan.pedestrians.size(), 80u);
        EXPECT_FALSE(plan.buildings.empty());

        // Every points band, by the smaller horizontal side of the collider box.
        int bands[7] = {};
        for (const auto& b : plan.props) {
            EXPECT_EQ(b.tag, "Obs");
            ++bands[SwallowPointsForSize(std::min(b.size.x, b.size.z))];
        }
        for (int pts : {1, 2, 3, 5, 6}) EXPECT_GT(bands[pts], 0) << "band worth " << pts;
        EXPECT_EQ(bands[0], 0);

        // Nothing stands in the lanes the cars drive in (a quarter of the road from its
        // centre line, a car wide), nor on the crossings where the slimes start; small things
        // lie in the gutters and between the lanes.
        const float lane = p.roadWidth / 4.f, carHalf = 1.1f;
        auto crossesLane = [&](float lo, float hi, float line) {
            for (float c : {line - lane, line + lane})
                if (lo < c + carHalf && hi > c - carHalf) return true;
            return false;
        };
        auto onRoad = [&](const Foot& f) {
            for (float i = -plan.halfExtentX; i <= plan.halfExtentX + 0.01f; i += p.blockPitch)
                if (crossesLane(f.x0, f.x1, i)) return true;
            for (float j = -plan.halfExtentZ; j <= plan.halfExtentZ + 0.01f; j += p.blockPitch)
                if (crossesLane(f.z0, f.z1, j)) return true;
            return false;
        };
        int blocked = 0;
        for (const auto& b : plan.props) blocked += onRoad(FootOf(b));
        for (const auto& b : plan.buildings) blocked += onRoad(FootOf(b.box));
        EXPECT_EQ(blocked, 0);

        // Wander points over the whole city, inside the VS arena once squeezed.
        const auto& wp = plan.wanderPoints.children;
        EXPECT_EQ(plan.wanderPoints.name, "WayPoints");
        ASSERT_GE(wp.size(), 20u);
        int quarter[4] = {};
        for (const auto& w : wp) {
            EXPECT_EQ(w.tag, "WayPoint");
            ++quarter[(w.position.x >= 0 ? 1 : 0) + (w.position.z >= 0 ? 2 : 0)];
            EXPECT_LE(std::fabs(w.position.x * 0.4f), e.vsBound);
            EXPECT_LE(std::fabs(w.position.z * 0.8f), e.vsBound);
        }
        for (int q : quarter) EXPECT_GE(q, 4);

        // Player starts: at least five, spread at least a block apart, all on crossings.
        const auto& starts = plan.playerWayPoints.children;
        EXPECT_EQ(plan.playerWayPoints.name, "PlayerWayPoints");
        ASSERT_GE(starts.size(), 5u);
        for (std::size_t a = 0; a < starts.size(); ++a)
            for (std::size_t b = a + 1; b < starts.size(); ++b)
                EXPECT_GE(glm::length(starts[a].position - starts[b].position), p.blockPitch * 0.99f);
        auto onCarriageway = [&](float x, float z) {
            auto near = [&](float v, float extent) {
                return std::fabs(std::remainder(v + extent, p.blockPitch)) < p.roadWidth / 2.f;
            };
            return near(x, plan.halfExtentX) || near(z, plan.halfExtentZ);
        };
        for (const auto& s : starts) EXPECT_TRUE(onCarriageway(s.position.x, s.position.z));
        EXPECT_EQ(plan.botStarts.children.size(), static_cast<std::size_t>(p.bots));

        // Movers run on closed loops and start inside the allowed share.
        for (const auto* list : {&plan.cars, &plan.pedestrians})
            for (const auto& m : *list) {
                ASSERT_GE(m.path, 0);
                ASSERT_LT(static_cast<std::size_t>(m.path), plan.paths.size());
                EXPECT_EQ(m.box.tag, "Car");
                EXPECT_GE(m.startShare, 0.f);
                EXPECT_LE(m.startShare, 0.95f);
                EXPECT_GT(m.speed, 0.f);
            }
        for (const auto& path : plan.paths) {
            EXPECT_TRUE(path.closed);
            EXPECT_GE(path.points.size(), 4u);
            EXPECT_GT(path.length, 0.f);
        }

        // Only the big city has a night variant with lit windows and street lights.
        EXPECT_EQ(plan.hasNightVariant, e.buildIndex == 2);
        EXPECT_EQ(plan.WindowLightCount() > 0, e.buildIndex == 2);
        EXPECT_EQ(plan.streetLights.empty(), e.buildIndex != 2);
    }
}

// Whatever the seed, the player's and the bots' start points lie well inside the Versus square
// of their scene, on the streets, one slime to a point, and the player's a block apart.
// The city is closed all round: every street runs into a wall at both ends, the walls meet at
// the corners and stand just beyond the outer sidewalks, and the scenery lies wholly beyond
// them, on the ground, with trees, water and hills in it.
TEST(ContentCity, EveryStreetEndsAtAWallWithSceneryBeyond) {
    CityGenerator gen(Shipped().city);
    const CityEdge& edge = Shipped().city.edge;
    for (int bi : {1, 2}) {
        SCOPED_TRACE(bi);
        const CitySceneParams& p = Scene(bi);
        const CityPlan plan = gen.Generate(p);
        const float gx = p.halfExtentX + p.roadWidth / 2.f + p.sidewalkWidth;
        const float gz = p.halfExtentZ + p.roadWidth / 2.f + p.sidewalkWidth;
        ASSERT_EQ(plan.boundary.size(), 4u);
        std::vector<Foot> walls;
        for (const auto& w : plan.boundary) {
            EXPECT_FLOAT_EQ(w.size.y, edge.wallHeight) << w.name;
            EXPECT_GT(w.color.a, 0.f) << w.name << " is seen";
            walls.push_back(FootOf(w));
        }
        // Is the point (x, z) inside a wall?
        auto walled = [&](float x, float z) {
            for (const Foot& f : walls)
                if (x >= f.x0 - 1e-3f && x <= f.x1 + 1e-3f && z >= f.z0 - 1e-3f && z <= f.z1 + 1e-3f) return true;
            return false;
        };
        const float t = edge.wallThickness / 2.f;
        // Every road reaches the wall at both its ends, across its whole width.
        for (const auto& road : plan.roads) {
            if (road.kind != "road") continue;
            const Foot f = FootOf(road);
            const bool alongZ = f.z1 - f.z0 > f.x1 - f.x0;
            for (float s : {0.f, 0.5f, 1.f}) {
                const float across = alongZ ? f.x0 + (f.x1 - f.x0) * s : f.z0 + (f.z1 - f.z0) * s;
                if (alongZ) {
                    EXPECT_TRUE(walled(across, gz + t)) << road.name;
                    EXPECT_TRUE(walled(across, -gz - t)) << road.name;
                } else {
                    EXPECT_TRUE(walled(gx + t, across)) << road.name;
                    EXPECT_TRUE(walled(-gx - t, across)) << road.name;
                }
            }
        }
        // No gap anywhere along the ring, corners included.
        for (int k = 0; k <= 200; ++k) {
            const float x = -gx - t + (2.f * gx + 2.f * t) * static_cast<float>(k) / 200.f;
            const float z = -gz - t + (2.f * gz + 2.f * t) * static_cast<float>(k) / 200.f;
            EXPECT_TRUE(walled(x, gz + t) && walled(x, -gz - t)) << "x " << x;
            EXPECT_TRUE(walled(gx + t, z) && walled(-gx - t, z)) << "z " << z;
        }
        // Nothing of the city stands in or beyond the walls.
        for (const auto& b : plan.props) {
            const Foot f = FootOf(b);
            EXPECT_TRUE(f.x0 >= -gx && f.x1 <= gx && f.z0 >= -gz && f.z1 <= gz) << b.name;
        }
        // Scenery lies beyond the walls' outer faces and on the ground.
        const float ox = gx + edge.wallThickness, oz = gz + edge.wallThickness;
        int trees = 0, water = 0, hills = 0;
        const Foot ground = FootOf(plan.ground);
        for (const auto& s : plan.scenery) {
            const Foot f = FootOf(s);
            EXPECT_TRUE(f.x1 <= -ox || f.x0 >= ox || f.z1 <= -oz || f.z0 >= oz) << s.name << " is beyond the walls";
            EXPECT_TRUE(s.position.x > ground.x0 && s.position.x < ground.x1 && s.position.z > ground.z0 &&
                        s.position.z < ground.z1)
                << s.name << " stands on the ground";
            trees += s.kind == "edge_tree";
            water += s.kind == "edge_water";
            hills += s.kind == "edge_hill";
        }
        EXPECT_GT(trees, 40);
        EXPECT_EQ(water, 4);
        EXPECT_GT(hills, 10);
        // The ground reaches past the scenery: no void shows beyond the hills.
        EXPECT_GE(ground.x1, ox + edge.sceneryWidth);
        EXPECT_GE(ground.z1, oz + edge.sceneryWidth);
    }
}

TEST(ContentCity, StartPointsLieWellInsideTheVersusSquare) {
    CityGenerator gen(Shipped().city);
    for (int bi : {1, 2}) {
        const CitySceneParams& p = Scene(bi);
        ASSERT_GT(p.versusStartInset, 0.f);
        EXPECT_EQ(p.versusHalfSize, Shipped().city.VersusHalfSize(bi));
        const float reach = p.versusHalfSize - p.versusStartInset;
        for (std::uint64_t seed : {p.seed, p.seed + 1, std::uint64_t{7}, std::uint64_t{123456789}}) {
            SCOPED_TRACE(::testing::Message() << "scene " << bi << ", seed " << seed);
            const CityPlan plan = gen.Generate(p, seed);
            const auto& starts = plan.playerWayPoints.children;
            const auto& bots = plan.botStarts.children;
            ASSERT_EQ(starts.size(), static_cast<std::size_t>(p.playerWayPoints));
            ASSERT_EQ(bots.size(), static_cast<std::size_t>(p.bots));
            std::vector<glm::vec3> taken;
            auto onStreet = [&](float v, float extent) {
                return std::fabs(std::remainder(v + extent, p.blockPitch)) < p.roadWidth / 2.f;
            };
            for (const auto* group : {&starts, &bots})
                for (const auto& point : *group) {
                    EXPECT_LE(std::fabs(point.position.x), reach) << point.name;
                    EXPECT_LE(std::fabs(point.position.z), reach) << point.name;
                    EXPECT_TRUE(onStreet(point.position.x, plan.halfExtentX) ||
                                onStreet(point.position.z, plan.halfExtentZ))
                        << point.name;
                    EXPECT_EQ(std::count(taken.begin(), taken.end(), point.position), 0) << point.name;
                    taken.push_back(point.position);
                }
            for (std::size_t a = 0; a < starts.size(); ++a)
                for (std::size_t b = a + 1; b < starts.size(); ++b)
                    EXPECT_GE(glm::length(starts[a].position - starts[b].position), p.blockPitch * 0.99f);
        }
    }
}

// The Versus round squeezes the wander points towards the centre. Wherever they land they
// lie on a street well inside the square, as they do unsqueezed for the other modes: a bot
// sent to a point inside a block walks round it the long way, out of the square.
TEST(ContentCity, WanderPointsLieOnStreetsBothAsAuthoredAndSqueezed) {
    CityGenerator gen(Shipped().city);
    for (int bi : {1, 2}) {
        const CitySceneParams& p = Scene(bi);
        const float reach = p.versusHalfSize - p.versusStartInset;
        auto onStreet = [&](float x, float z) {
            auto near = [&](float v, float extent) {
                return std::fabs(std::remainder(v + extent, p.blockPitch)) < p.roadWidth / 2.f;
            };
            return near(x, p.halfExtentX) || near(z, p.halfExtentZ);
        };
        for (std::uint64_t seed : {p.seed, std::uint64_t{7}, std::uint64_t{123456789}}) {
            SCOPED_TRACE(::testing::Message() << "scene " << bi << ", seed " << seed);
            const CityPlan plan = gen.Generate(p, seed);
            const auto& wp = plan.wanderPoints.children;
            // The spread ones, then some by every start so that rivals come by wherever a round begins.
            ASSERT_GT(p.wanderPointsNearStart, 0);
            // As many as asked for, where the streets have room for them.
            const std::size_t starts = plan.playerWayPoints.children.size();
            const std::size_t room = CityGenerator::WanderRoomOf(p).size();
            const std::size_t asked =
                static_cast<std::size_t>(p.wanderPoints) + static_cast<std::size_t>(p.wanderPointsNearStart) * starts;
            ASSERT_EQ(wp.size(), std::min(asked, room));
            const std::size_t eachGets =
                std::min<std::size_t>(static_cast<std::size_t>(p.wanderPointsNearStart),
                                      (wp.size() - static_cast<std::size_t>(p.wanderPoints)) / starts);
            ASSERT_GT(eachGets, 0u);
            for (const auto& start : plan.playerWayPoints.children) {
                const auto near = static_cast<std::size_t>(std::count_if(wp.begin(), wp.end(), [&](const PlanPoint& w) {
                    return glm::length(w.position - start.position) <= 1.5f * p.blockPitch;
                }));
                EXPECT_GE(near, eachGets) << start.name;
            }
            std::vector<glm::vec3> seen;
            for (const auto& w : wp) {
                const float x = w.position.x, z = w.position.z;
                const float sx = 0.4f * x, sz = 0.8f * z;
                EXPECT_LE(std::fabs(x), p.halfExtentX) << w.name;
                EXPECT_LE(std::fabs(z), p.halfExtentZ) << w.name;
                EXPECT_TRUE(onStreet(x, z)) << w.name << " at " << x << ", " << z;
                EXPECT_TRUE(onStreet(sx, sz)) << w.name << " squeezed to " << sx << ", " << sz;
                EXPECT_LE(std::fabs(sx), reach) << w.name;
                EXPECT_LE(std::fabs(sz), reach) << w.name;
                EXPECT_EQ(std::count(seen.begin(), seen.end(), w.position), 0) << w.name;
                seen.push_back(w.position);
            }
        }
    }
}

// A square too small for the start points is a fault of the content, said in words.
TEST(ContentCity, StartPointsThatCannotFitTheVersusSquareAreRefused) {
    for (int bi : {1, 2}) EXPECT_EQ(CityGenerator::StartPointsFit(Scene(bi)), "") << "scene " << bi;
    CitySceneParams tight = Scene(1);
    tight.versusStartInset = 40.f;  // only the centre crossing is left
    EXPECT_NE(CityGenerator::StartPointsFit(tight).find("5 player start points on street crossings within 40"),
              std::string::npos)
        << CityGenerator::StartPointsFit(tight);
    CitySceneParams crowded = Scene(1);
    crowded.bots = 40;
    EXPECT_NE(CityGenerator::StartPointsFit(crowded).find("5 player start points and 40 bots"), std::string::npos)
        << CityGenerator::StartPointsFit(crowded);
    // Generated all the same, the plan still keeps every slime inside.
    const CityPlan plan = CityGenerator(Shipped().city).Generate(crowded);
    ASSERT_EQ(plan.botStarts.children.size(), 40u);
    for (const auto& b : plan.botStarts.children) {
        EXPECT_LE(std::fabs(b.position.x), 60.f);
        EXPECT_LE(std::fabs(b.position.z), 60.f);
    }
}

// One total serves every level, so the eaten share of the Time mode can only stay within
// 100% if the total covers the richest city.
TEST(ContentCity, SwallowableTotalCoversEveryCity) {
    CityGenerator gen(Shipped().city);
    const int total = Shipped().tunables.GameMode.TotalSwallowables;
    for (int bi : {1, 2}) {
        const CityPlan plan = gen.Generate(Scene(bi));
        int points = 0;
        // Uses the same measure as the bands above, the smaller horizontal side. Buildings, cars
        // and pedestrians are added to the props because they too can be swallowed and count
        // towards the share.
        auto add = [&](const PlanBox& b) { points += SwallowPointsForSize(std::min(b.size.x, b.size.z)); };
        for (const auto& b : plan.props) add(b);
        for (const auto& b : plan.buildings) add(b.box);
        for (const auto& m : plan.cars) add(m.box);
        for (const auto& m : plan.pedestrians) add(m.box);
        EXPECT_LE(points, total) << "scene " << bi;
    }
}

TEST(ContentCity, HomeAndArenaPlansCarryWhatTheirScenesLookUp) {
    CityGenerator gen(Shipped().city);
    const HomePlan home = gen.GenerateHome(Shipped().city.home);
    EXPECT_EQ(home.playerWayPoints.name, "PlayerWayPoints");
    EXPECT_EQ(home.playerWayPoints.children.size(), 5u);
    EXPECT_FALSE(home.initScene.empty());
    EXPECT_FALSE(home.newScene.empty());
    EXPECT_FALSE(home.newScene_Night.empty());

    const ArenaPlan arena = gen.GenerateArena(Shipped().city.arena);
    EXPECT_EQ(arena.buildIndex, 3);
    EXPECT_EQ(arena.door1.name, "1Door");
    EXPECT_EQ(arena.door2.name, "2Door");
    EXPECT_EQ(arena.orbs.size(), static_cast<std::size_t>(Shipped().city.arena.orbs));
    bool element[4] = {};
    // The element is used as an index and must be 0 to 3. The loop after it asks for at least one
    // orb of each, so a monster of any element finds some of its own.
    for (const auto& o : arena.orbs) element[o.element] = true;
    for (bool e : element) EXPECT_TRUE(e);
    for (const auto& w : arena.enemyWayPoints.children) EXPECT_GT(w.position.z, 0.f);  // behind the gate
    for (const auto& b : arena.breakables) EXPECT_EQ(b.tag, "Breakable");
}

}  // namespace
}  // namespace game
