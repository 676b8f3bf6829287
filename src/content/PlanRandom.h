#pragma once
// The city and level generators' random numbers: the engine's generator underneath, with
// exact mappings to ranges (integers by rejection, so every value is equally likely; floats on
// a half-open 2^-24 grid), so a seed gives the same city with every compiler and library.
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Random.h"

namespace game {

class PlanRandom {
public:
    explicit PlanRandom(std::uint64_t seed) : bits_(seed) {}

    std::uint64_t Next() { return bits_.NextU64(); }
    // Integer in [lo, hi); returns lo when the range is empty.
    int Range(int lo, int hi);
    // Float in [0, 1).
    float Unit();
    // Float in [lo, hi).
    float Range(float lo, float hi);
    bool Chance(float p) { return Unit() < p; }
    // Index drawn with the given non-negative weights; -1 when they are all zero.
    int Weighted(const std::vector<float>& weights);

    template <class T>
    void Shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) {
            std::size_t j = static_cast<std::size_t>(Range(0, static_cast<int>(i)));
            std::swap(v[i - 1], v[j]);
        }
    }

private:
    platform::Random bits_;
};

}  // namespace game
