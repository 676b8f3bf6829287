/*
 * Reads the system clock as local-time ticks unless a value is pinned, and pins the clock whenever
 * time is moved by hand.
 */
#include "platform/WallClock.h"

#include <chrono>
#include <ctime>

namespace platform {

std::uint64_t WallClock::NowTicks() const {
    if (pinned_) return *pinned_;
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    const auto sinceEpoch = duration_cast<nanoseconds>(now.time_since_epoch()).count();
    // At UTC+2 the offset is 7200 s, so 7.2e12 ns are added before the division turns nanoseconds
    // into 100 ns ticks.
    const std::int64_t localNs = sinceEpoch + static_cast<std::int64_t>(local.tm_gmtoff) * 1'000'000'000ll;
    return kUnixEpochTicks + static_cast<std::uint64_t>(localNs / 100);
}

void WallClock::AdvanceMilliseconds(std::int64_t ms) {
    const std::uint64_t now = NowTicks();
    const std::int64_t delta = ms * static_cast<std::int64_t>(kTicksPerMillisecond);
    // Ticks are unsigned, so a step back past zero stops at 0 rather than wrapping.
    if (delta < 0 && static_cast<std::uint64_t>(-delta) > now)
        pinned_ = 0;
    else
        pinned_ = now + delta;
}

}  // namespace platform
