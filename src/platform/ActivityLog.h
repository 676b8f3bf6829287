#pragma once
// What the game did to the outside world this run: sounds played and stopped, vibrations,
// advert requests and shows, scene loads. Devices append to it whichever back-end runs, so
// the automation driver and tests can read it back.
//
// Nothing is kept unless a reader asks for it (Record): a player's session would otherwise
// keep every sound and scene load for ever. While recording, the newest kMaxKept entries are
// kept and older ones are dropped; total() still counts every entry, so a reader that pages
// with "entries since N" sees where the gap is.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class ActivityLog {
public:
    static constexpr std::size_t kMaxKept = 10000;

    // Whether new entries are kept. Off by default; the driver and the tests turn it on.
    void Record(bool on) { recording_ = on; }
    bool recording() const { return recording_; }

    // entry must be an object; "kind" names what happened ("sound.play", "vibrate", ...).
    void Add(const std::string& kind, nlohmann::json fields = nlohmann::json::object()) {
        if (!recording_) return;
        if (!fields.is_object()) fields = nlohmann::json{{"value", std::move(fields)}};
        fields["kind"] = kind;
        if (entries_.size() >= kMaxKept) entries_.pop_front();
        entries_.push_back(std::move(fields));
        ++total_;
    }
    // The kept entries, oldest first.
    const std::deque<nlohmann::json>& entries() const { return entries_; }
    // Every entry recorded this run, the dropped ones included.
    std::uint64_t total() const { return total_; }
    std::vector<nlohmann::json> OfKind(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : entries_)
            if (e.value("kind", "") == kind) out.push_back(e);
        return out;
    }
    void Clear() {
        entries_.clear();
        total_ = 0;
    }

    // Whether every new log starts recording: for test programs, which read the log of
    // engines they did not make themselves.
    static std::atomic<bool>& RecordByDefault() {
        static std::atomic<bool> on{false};
        return on;
    }

private:
    bool recording_ = RecordByDefault();
    std::deque<nlohmann::json> entries_;
    std::uint64_t total_ = 0;
};

}  // namespace platform
