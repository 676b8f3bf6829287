/*
 * Turns one 64-bit seed into a repeatable number stream, with both Range overloads and Value
 * drawing from NextU64.
 */
#include "platform/Random.h"

namespace platform {

namespace {
// Advances x through the reference, so repeated calls give different words.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

void Random::Seed(std::uint64_t seed) {
    // The four words always differ, so the state is never all zero, from which NextU64 could only
    // return zeros.
    for (auto& s : state_) s = SplitMix(seed);
}

Random::State Random::state() const {
    State out{};
    for (int i = 0; i < 4; ++i) out.words[i] = state_[i];
    return out;
}

void Random::setState(const State& state) {
    for (int i = 0; i < 4; ++i) state_[i] = state.words[i];
}

std::uint64_t Random::NextU64() {  // xoshiro256**
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
}

int Random::Range(int min, int maxExclusive) {
    // An empty range draws no number, so the sequence stays where it was.
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Multiply-shift keeps the bias far below anything a game could notice.
    const unsigned __int128 wide = static_cast<unsigned __int128>(NextU64()) * span;
    // The high half lies in 0 to span - 1: for Range(3, 7), a draw of 2^63 gives 2, so 5.
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(wide >> 64));
}

// The top 24 bits fit a float exactly.
float Random::Value() { return static_cast<float>(NextU64() >> 40) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace platform
