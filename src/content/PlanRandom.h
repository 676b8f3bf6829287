#pragma once
// The generators' own random numbers: xoshiro256** seeded through splitmix64, with our
// own mapping to ranges, so a seed gives the same city with every compiler and library.
#include <cstdint>
#include <utility>
#include <vector>

namespace game {

class PlanRandom {
public:
    explicit PlanRandom(std::uint64_t seed);

    std::uint64_t Next();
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
    std::uint64_t s_[4];
};

}  // namespace game
