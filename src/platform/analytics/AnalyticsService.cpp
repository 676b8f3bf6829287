/*
 * Turns each event into one numbered, timestamped JSON entry, keeps the newest ones in memory and,
 * when a path is set, passes the same entry as a line of text to a writer. Both public event calls
 * end in report, which reads the clock, logs a pending writer failure, queues the line and then
 * stores the entry. Writer errors are only picked up there and in Flush, so they reach the log on
 * the caller's thread, not the writer's.
 */
#include "platform/DataFolder.h"
#include "platform/analytics/AnalyticsService.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/WallClock.h"
#include "platform/analytics/AnalyticsWriter.h"

namespace platform {

namespace {

// Joins four draws from the random device into two 64-bit halves, printed zero-padded so that the
// id is 32 hex digits even when a half is small.
std::string NewSessionId() {
    std::uint64_t high = 0, low = 0;
    try {
        std::random_device device;
        high = (std::uint64_t(device()) << 32) ^ device();
        low = (std::uint64_t(device()) << 32) ^ device();
    } catch (...) {
        // No entropy source: the time and an address still tell runs apart.
        high = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
        low = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()) ^
              reinterpret_cast<std::uintptr_t>(&high);
    }
    return fmt::format("{:016x}{:016x}", high, low);
}

}  // namespace

std::string IsoTimeFromTicks(std::uint64_t ticks) {
    using namespace std::chrono;
    // A tick is 100 ns, so a day holds 86,400 s times 10,000,000 ticks.
    constexpr std::int64_t kTicksPerDay = 864'000'000'000ll;
    // Days and time of day since 0001-01-01, then shifted to the civil calendar's epoch.
    const auto days = static_cast<std::int64_t>(ticks / kTicksPerDay);
    const auto inDay = static_cast<std::int64_t>(ticks % kTicksPerDay);
    const sys_days epoch0001 = sys_days(year(1) / January / 1);
    const year_month_day date(epoch0001 + std::chrono::days(days));
    // 10,000 ticks make one millisecond; the remainder is cut off, not rounded. For example,
    // 37,230,040,000 ticks give 3,723,004 ms, which prints as 01:02:03.004.
    const std::int64_t ms = inDay / 10'000;
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}", static_cast<int>(date.year()),
                       static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()), ms / 3'600'000,
                       ms / 60'000 % 60, ms / 1000 % 60, ms % 1000);
}

std::string AnalyticsService::DefaultPath() { return UserDataFile("analytics.jsonl"); }

AnalyticsService::AnalyticsService(AnalyticsOptions options, Clock clock)
    : options_(std::move(options)), clock_(std::move(clock)), sessionId_(NewSessionId()) {
    // Tests the member, because the parameter has already been moved from.
    if (!clock_) clock_ = [] { return WallClock().NowTicks(); };
    if (!options_.path.empty()) writer_ = std::make_unique<AnalyticsWriter>(options_.path, options_.rotateBytes);
}

AnalyticsService::~AnalyticsService() {
    if (!writer_) return;
    Flush();          // writes what is queued and reports a failure while it still can
    writer_.reset();  // joins the thread
}

std::shared_ptr<AnalyticsService> AnalyticsService::Provide(Engine& engine, AnalyticsOptions options) {
    // The lambda keeps a plain pointer into the engine, so nobody holding the returned service may
    // report through it once the engine is gone.
    WallClock* clock = &engine.clock();
    auto service = std::make_shared<AnalyticsService>(std::move(options), [clock] { return clock->NowTicks(); });
    engine.services().Provide<AnalyticsService>(service);
    return service;
}

void AnalyticsService::NewDesignEvent(std::string_view eventName) {
    report("design", std::string(eventName), nlohmann::json::object());
}

void AnalyticsService::GameFinished(bool completed, float score, std::string_view levelNumber,
                                    nlohmann::json extraProperties) {
    // Keeps "properties" an object in every entry: a null, array or number passed in becomes {}.
    if (!extraProperties.is_object()) extraProperties = nlohmann::json::object();
    report("level_finished", "level_finished",
           {{"completed", completed},
            {"score", score},
            {"level", std::string(levelNumber)},
            {"properties", std::move(extraProperties)}});
}

void AnalyticsService::Flush() {
    if (!writer_) return;
    writer_->Flush();
    reportWriterError();
}

void AnalyticsService::reportWriterError() {
    if (auto error = writer_->TakeError()) log::Line(*error);
}

void AnalyticsService::report(std::string type, std::string name, nlohmann::json fields) {
    // Read once, so that "time" and "ticks" in an entry describe the same instant.
    const std::uint64_t ticks = clock_();
    nlohmann::json entry = {
        {"seq", ++sequence_},      {"session", sessionId_},   {"time", IsoTimeFromTicks(ticks)}, {"ticks", ticks},
        {"type", std::move(type)}, {"name", std::move(name)}, {"fields", std::move(fields)}};
    if (writer_) {
        reportWriterError();
        // Event names come from the game, but a bad byte must not make the line unwritable.
        writer_->Append(entry.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
    }
    // Moved only after the dump above, which still needs the entry.
    reports_.push_back(std::move(entry));
    // One entry is added per call, so removing one is enough to hold the limit; sequence_ keeps
    // counting past it.
    if (reports_.size() > kMemoryReports) reports_.pop_front();
}

}  // namespace platform
