/*
 * Keeps numbers as doubles under a section and a name, and converts them only when read. The typed
 * getters go through Number, which turns an absent entry into a TunableError naming the source,
 * section and name. Find, Has and Missing report absence without throwing, so a caller can check a
 * section before reading it.
 */
#include "content/Tunables.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace game {

void Tunables::Set(const std::string& section, const std::string& name, double value) {
    // Creates the section on first use; setting the same name again replaces its value.
    values_[section][name] = value;
}

std::optional<double> Tunables::Find(const std::string& section, const std::string& name) const {
    auto s = values_.find(section);
    if (s == values_.end()) return std::nullopt;
    auto v = s->second.find(name);
    if (v == s->second.end()) return std::nullopt;
    return v->second;
}

bool Tunables::Has(const std::string& section, const std::string& name) const {
    return Find(section, name).has_value();
}

double Tunables::Number(const std::string& section, const std::string& name) const {
    auto v = Find(section, name);
    if (!v) {
        // Tells an absent section from an absent name, so the message points at the right level.
        if (values_.find(section) == values_.end())
            throw TunableError(fmt::format("{}: {}: missing section (needed for tunable \"{}\")",
                                           source_, section, name));
        throw TunableError(fmt::format("{}: {}.{}: missing tunable, expected a number", source_,
                                       section, name));
    }
    return *v;
}

float Tunables::Float(const std::string& section, const std::string& name) const {
    return static_cast<float>(Number(section, name));
}

int Tunables::Int(const std::string& section, const std::string& name) const {
    double v = Number(section, name);
    // The range test must precede the cast, since converting an out-of-range double to int is
    // undefined. 2.5 fails the floor test, as does NaN, which never equals itself; infinity fails
    // the range test.
    if (std::floor(v) != v || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max())
        throw TunableError(fmt::format("{}: {}.{}: expected a whole number, found {}", source_,
                                       section, name, v));
    return static_cast<int>(v);
}

bool Tunables::Flag(const std::string& section, const std::string& name) const {
    double v = Number(section, name);
    if (v != 0.0 && v != 1.0)
        throw TunableError(
            fmt::format("{}: {}.{}: expected true or false, found {}", source_, section, name, v));
    return v == 1.0;
}

std::vector<std::string> Tunables::Missing(const std::string& section,
                                           const std::vector<std::string>& required) const {
    std::vector<std::string> missing;
    // Keeps the order of `required`; an absent section yields the whole list.
    for (const auto& name : required)
        if (!Has(section, name)) missing.push_back(name);
    return missing;
}

std::vector<std::string> Tunables::Sections() const {
    std::vector<std::string> out;
    for (const auto& [name, _] : values_) out.push_back(name);
    return out;
}

}  // namespace game
