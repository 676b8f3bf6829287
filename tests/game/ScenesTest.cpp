// Every scene as it ships: it builds, runs, and says nothing alarming; and the same seed plays
// the same round.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "arena/slimeCharacter.h"
#include "platform/Log.h"

namespace game {
namespace {

// Runs four scenes in turn under a log capture on the fixture's engine, then compares whole rounds
// played from scratch. The seed test bypasses the fixture: PlayFor builds a new game for each run,
// feeds it a fixed input pattern and returns a RoundState of copied values to compare.
class ScenesTest : public testing::GameFixture {};

TEST_F(ScenesTest, EverySceneBuildsAndRunsWithoutComplaint) {
    for (int scene : {kHomeScene, kPlaySceneSmall, kPlaySceneLarge, kBrawlerScene}) {
        platform::log::Capture log;
        Load(scene);
        engine().input().SetJoystick({0.5f, 1});
        StepSeconds(5);
        engine().input().SetJoystick({0, 0});
        EXPECT_EQ(engine().scenes().activeBuildIndex(), scene);
        // The message may call front() because gtest evaluates it only after the check has failed,
        // when there is at least one line.
        EXPECT_TRUE(log.lines().empty()) << "scene " << scene << " logged: " << log.lines().front();
    }
}

struct RoundState {
    std::vector<platform::Vec3> positions;
    std::vector<int> points;
    // The comparison is exact, with no float tolerance, so even a rounding difference in one
    // position makes two rounds unequal.
    bool operator==(const RoundState&) const = default;
};

RoundState PlayFor(std::uint64_t seed, double seconds) {
    GameOptions options;
    options.storePath = ":memory:";
    options.seed = seed;
    std::string error;
    auto game = Game::Create(options, &error);
    EXPECT_TRUE(game) << error;
    game->engine().scenes().LoadScene(kPlaySceneSmall);
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
        // The stick swings to the other side every 120 frames, two seconds at this step, so a 20
        // second run holds five full weaves.
        game->engine().input().SetJoystick({i % 240 < 120 ? 0.7f : -0.7f, 1});
        game->Step(1, 1.f / 60);
    }
    RoundState state;
    for (const auto& s : slimeCharacter::Player->slimeCharacters) {
        state.positions.push_back(s->transform().position());
        state.points.push_back(s->TotalPoints);
    }
    return state;
}

TEST(ScenesDeterminism, TheSameSeedPlaysTheSameRound) {
    const RoundState first = PlayFor(7, 20);
    const RoundState second = PlayFor(7, 20);
    ASSERT_FALSE(first.positions.empty());
    EXPECT_TRUE(first == second);
    const RoundState other = PlayFor(8, 20);
    EXPECT_FALSE(first == other);  // the bots take other looks and paths
}

}  // namespace
}  // namespace game
