#pragma once
// The local wall clock as 100-nanosecond ticks since 00:00 on 1 January of year 1.
// Tests and the automation driver can pin it and move it by hand.
#include <cstdint>
#include <optional>

namespace platform {

class WallClock {
public:
    static constexpr std::uint64_t kTicksPerSecond = 10'000'000ull;
    static constexpr std::uint64_t kTicksPerMillisecond = 10'000ull;
    // Ticks at 1970-01-01 00:00.
    static constexpr std::uint64_t kUnixEpochTicks = 621'355'968'000'000'000ull;

    // Local time now, or the pinned value.
    std::uint64_t NowTicks() const;
    void SetTicks(std::uint64_t ticks) { pinned_ = ticks; }
    void AdvanceMilliseconds(std::int64_t ms);
    void Unpin() { pinned_.reset(); }
    bool pinned() const { return pinned_.has_value(); }

private:
    std::optional<std::uint64_t> pinned_;
};

}  // namespace platform
