// A seeded round of the large city, played to its end, always ends in the same state: every
// object's name, activity, local pose and component count, every caption and every slime's
// score and rank, folded into one digest every few seconds of play. Work on speed must leave
// this digest alone; a change meant to alter play updates the expected value below (the
// failure prints the new one) and says why in its commit.
#include <cstdint>
#include <cstdio>

#include <gtest/gtest.h>

#include "SeededRound.h"

namespace game {
namespace {

TEST(RoundDigest, ASeededRoundEndsAsItAlwaysHas) {
    SeededRound round;
    round.Finish();
    const std::uint64_t digest = round.digest(), frames = round.frames();
    char shown[32];
    std::snprintf(shown, sizeof shown, "0x%016llx", static_cast<unsigned long long>(digest));
    EXPECT_GT(frames, 90u * 60) << "the round ended early";
    EXPECT_EQ(digest, 0x5d24c0259f2eecd0ull) << "digest now " << shown << " after " << frames << " frames";
}

}  // namespace
}  // namespace game
