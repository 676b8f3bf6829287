#pragma once
// The one seedable random generator of the engine. Same seed, same sequence, on every
// platform: the ranges are mapped by our own arithmetic, not by std distributions.
#include <cstdint>

namespace platform {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);

    std::uint64_t NextU64();
    // Integer in [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);
    // Float in [min, max], both ends included.
    float Range(float min, float max);
    // Float in [0, 1].
    float Value();

    // The whole generator state, so that a replay can take up a run where its recording began.
    struct State {
        std::uint64_t words[4];
    };
    State state() const;
    void setState(const State& state);

private:
    std::uint64_t state_[4];
};

}  // namespace platform
