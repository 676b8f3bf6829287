#pragma once
// What the game did to the outside world this run: sounds played and stopped, vibrations,
// advert requests and shows, scene loads. Devices append to it whichever back-end runs, so
// the automation driver and tests can read it back.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace platform {

class ActivityLog {
public:
    // entry must be an object; "kind" names what happened ("sound.play", "vibrate", ...).
    void Add(const std::string& kind, nlohmann::json fields = nlohmann::json::object()) {
        if (!fields.is_object()) fields = nlohmann::json{{"value", std::move(fields)}};
        fields["kind"] = kind;
        entries_.push_back(std::move(fields));
    }
    const std::vector<nlohmann::json>& entries() const { return entries_; }
    std::vector<nlohmann::json> OfKind(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : entries_)
            if (e.value("kind", "") == kind) out.push_back(e);
        return out;
    }
    void Clear() { entries_.clear(); }

private:
    std::vector<nlohmann::json> entries_;
};

}  // namespace platform
