// Two games in one process keep apart: each engine holds its own one-of-a-kind objects,
// run-long values, content and saved progress, so a round stepped in turn with another
// ends exactly as it does alone.
#include <cstdint>
#include <thread>

#include <gtest/gtest.h>

#include "SeededRound.h"

namespace game {
namespace {

TEST(TwoGames, RoundsSteppedInTurnEndAsEachDoesAlone) {
    std::uint64_t alone = 0, aloneFrames = 0;
    {
        SeededRound round;
        round.Finish();
        alone = round.digest();
        aloneFrames = round.frames();
    }
    SeededRound first, second;
    // The second starts a few seconds late, so the two are never at the same moment.
    for (int frame = 0; frame < 200; ++frame) first.Advance();
    bool firstGoes = true, secondGoes = true;
    while (firstGoes || secondGoes) {
        if (firstGoes) firstGoes = first.Advance();
        if (secondGoes) secondGoes = second.Advance();
    }
    EXPECT_EQ(first.digest(), alone);
    EXPECT_EQ(second.digest(), alone);
    EXPECT_EQ(first.frames(), aloneFrames);
    EXPECT_EQ(second.frames(), aloneFrames);
}

// As the balance run plays its rounds: each thread makes, plays and ends a game of its own.
TEST(TwoGames, RoundsOnThreadsEndAsEachDoesAlone) {
    SeededRound alone;
    alone.Finish();
    std::uint64_t digests[2] = {0, 0};
    std::thread a([&] {
        SeededRound round;
        round.Finish();
        digests[0] = round.digest();
    });
    std::thread b([&] {
        SeededRound round;
        round.Finish();
        digests[1] = round.digest();
    });
    a.join();
    b.join();
    EXPECT_EQ(digests[0], alone.digest());
    EXPECT_EQ(digests[1], alone.digest());
}

}  // namespace
}  // namespace game
