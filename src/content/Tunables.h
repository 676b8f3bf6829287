#pragma once
// Named numbers per behaviour, authored in assets/tunables.json:
//   { "slimeCharacter": { "SlimeScaleValue": 0.6, ... }, "MyNpc": { ... }, ... }
// Behaviours read them by name. A name that is not authored is a fault of the content,
// so the getters stop with a message naming the section and the name rather than
// quietly returning a made-up value.
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace game {

// Thrown by the typed getters when a tunable is missing or of the wrong kind.
class TunableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Tunables {
public:
    Tunables() = default;
    explicit Tunables(std::string sourceName) : source_(std::move(sourceName)) {}

    void Set(const std::string& section, const std::string& name, double value);

    bool Has(const std::string& section, const std::string& name) const;
    std::optional<double> Find(const std::string& section, const std::string& name) const;

    // Throw TunableError naming the file, section and name when missing.
    double Number(const std::string& section, const std::string& name) const;
    float Float(const std::string& section, const std::string& name) const;
    // The value must be a whole number.
    int Int(const std::string& section, const std::string& name) const;
    // Stored as 1 or 0 (JSON true/false).
    bool Flag(const std::string& section, const std::string& name) const;

    // Names of `required` that the section lacks, for start-up checks by a behaviour's owner.
    std::vector<std::string> Missing(const std::string& section,
                                     const std::vector<std::string>& required) const;

    std::vector<std::string> Sections() const;
    const std::string& Source() const { return source_; }

    friend bool operator==(const Tunables&, const Tunables&) = default;

private:
    std::string source_ = "tunables.json";
    std::map<std::string, std::map<std::string, double>> values_;
};

}  // namespace game
