#pragma once
// The analytics service: takes named design events and a level-finished event, and never
// answers back (fire and forget).
//
// Each report becomes one JSON object:
//   {"seq": 3, "session": "<32 hex>", "time": "2024-03-05T06:07:08.123", "ticks": <wall ticks>,
//    "type": "design", "name": "TimerOver12", "fields": {}}
//   {"type": "level_finished", "name": "level_finished",
//    "fields": {"completed": true, "score": 1.0, "level": "12", "properties": {}}, ...}
// "time" is the local wall clock (the engine's clock, so tests can pin it), "session" is
// drawn at random when the service starts, one per run.
//
// Reports are kept in memory for the automation driver (the latest kMemoryReports of them)
// and, when a path is set, appended as one line each to that file by a background writer
// (see AnalyticsWriter): a report never waits for the disk, the file rotates at
// rotateBytes, and a write failure is logged once and drops reports from then on.
//
// Main thread only (the writer's thread is internal).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class AnalyticsWriter;
class Engine;

struct AnalyticsOptions {
    std::string path;                              // empty: memory only
    std::uintmax_t rotateBytes = 4 * 1024 * 1024;  // file size at which it rotates
};

class AnalyticsService {
public:
    // Local wall-clock ticks (100 ns since 1 January of year 1).
    using Clock = std::function<std::uint64_t()>;
    static constexpr std::size_t kMemoryReports = 4096;

    // A null clock reads the system's local time.
    explicit AnalyticsService(AnalyticsOptions options, Clock clock = {});
    ~AnalyticsService();
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // Creates a service stamped by the engine's wall clock and provides it to
    // engine.services(). The engine clears its services before it goes away.
    static std::shared_ptr<AnalyticsService> Provide(Engine& engine, AnalyticsOptions options);

    // analytics.jsonl in the player's data folder (see DataFolder.h).
    static std::string DefaultPath();

    void NewDesignEvent(std::string_view eventName);
    void GameFinished(bool completed, float score, std::string_view levelNumber,
                      nlohmann::json extraProperties = nlohmann::json::object());

    // The latest reports, oldest first.
    const std::deque<nlohmann::json>& reports() const { return reports_; }
    // Every report made in this run, including those no longer kept in memory.
    std::uint64_t reportCount() const { return sequence_; }
    const std::string& sessionId() const { return sessionId_; }
    const std::string& path() const { return options_.path; }

    // Waits until the writer has written every report so far; for tests and orderly exits.
    void Flush();

private:
    void report(std::string type, std::string name, nlohmann::json fields);
    void reportWriterError();

    AnalyticsOptions options_;
    Clock clock_;
    std::string sessionId_;
    std::deque<nlohmann::json> reports_;
    std::uint64_t sequence_ = 0;
    std::unique_ptr<AnalyticsWriter> writer_;
};

// Local wall ticks as ISO 8601 with milliseconds and no zone ("2024-03-05T06:07:08.123").
std::string IsoTimeFromTicks(std::uint64_t ticks);

}  // namespace platform
