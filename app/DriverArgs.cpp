/*
 * Turns the fields of one JSON command into C++ values, or throws a CommandError whose text goes
 * back to the script. Lookups go through one private pair: `find` gives null for an absent field,
 * and `require` turns that null into an error. The required accessors build on `require`, and most
 * optional ones test for presence and then call their required twin, so both report a bad value in
 * the same words. The object keeps only a reference to the command, which must outlive it.
 */
#include "DriverArgs.h"

#include <cmath>

#include <fmt/format.h>

namespace app {

namespace {
// Marked noreturn so that accessors can end on a call to it without returning a value.
[[noreturn]] void Fail(std::string_view key, std::string_view expected) {
    throw CommandError(fmt::format("\"{}\": expected {}", key, expected));
}
}  // namespace

// Points into the command itself, without a copy. A field set to JSON null is present, so an
// optional accessor rejects it as the wrong type instead of giving nullopt.
const nlohmann::json* DriverArgs::find(std::string_view key) const {
    auto it = command_.find(key);
    return it == command_.end() ? nullptr : &*it;
}

const nlohmann::json& DriverArgs::require(std::string_view key) const {
    if (const nlohmann::json* value = find(key)) return *value;
    throw CommandError(fmt::format("missing \"{}\"", key));
}

bool DriverArgs::Has(std::string_view key) const { return find(key) != nullptr; }

std::string DriverArgs::String(std::string_view key) const {
    const nlohmann::json& value = require(key);
    if (!value.is_string()) Fail(key, "a string");
    return value.get<std::string>();
}

std::int64_t DriverArgs::Int(std::string_view key, std::int64_t min, std::int64_t max) const {
    const nlohmann::json& value = require(key);
    const auto range = [&] { return fmt::format("a whole number from {} to {}", min, max); };
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        // A negative `max` is tested first, because cast to unsigned it would become a huge limit.
        if (max < 0 || v > static_cast<std::uint64_t>(max)) Fail(key, range());
        return static_cast<std::int64_t>(v);
    }
    // A number written as 2.0 is stored as floating point, so it is refused here although its
    // value is whole.
    if (!value.is_number_integer()) Fail(key, range());
    const auto v = value.get<std::int64_t>();
    if (v < min || v > max) Fail(key, range());
    return v;
}

std::uint64_t DriverArgs::Unsigned(std::string_view key, std::uint64_t max) const {
    const nlohmann::json& value = require(key);
    const auto range = [&] { return fmt::format("a whole number from 0 to {}", max); };
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        if (v > max) Fail(key, range());
        return v;
    }
    // The parser stores non-negative whole numbers as unsigned; this branch serves JSON built in
    // code from signed integers.
    if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
        const auto v = static_cast<std::uint64_t>(value.get<std::int64_t>());
        if (v > max) Fail(key, range());
        return v;
    }
    Fail(key, range());
}

double DriverArgs::Number(std::string_view key, double min, double max) const {
    const nlohmann::json& value = require(key);
    if (!value.is_number()) Fail(key, fmt::format("a number from {} to {}", min, max));
    const double v = value.get<double>();
    // NaN compares false with both bounds, so the range tests alone would let it through.
    if (!std::isfinite(v) || v < min || v > max) Fail(key, fmt::format("a number from {} to {}", min, max));
    return v;
}

bool DriverArgs::Bool(std::string_view key) const {
    const nlohmann::json& value = require(key);
    if (!value.is_boolean()) Fail(key, "true or false");
    return value.get<bool>();
}

std::optional<std::string> DriverArgs::OptString(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return String(key);
}

std::optional<std::int64_t> DriverArgs::OptInt(std::string_view key, std::int64_t min, std::int64_t max) const {
    if (!Has(key)) return std::nullopt;
    return Int(key, min, max);
}

std::optional<double> DriverArgs::OptNumber(std::string_view key, double min, double max) const {
    if (!Has(key)) return std::nullopt;
    return Number(key, min, max);
}

std::optional<bool> DriverArgs::OptBool(std::string_view key) const {
    if (!Has(key)) return std::nullopt;
    return Bool(key);
}

// One item of another type fails the whole list. An empty array gives an empty list, which differs
// from nullopt for an absent field.
std::optional<std::vector<std::string>> DriverArgs::OptStringList(std::string_view key) const {
    const nlohmann::json* value = find(key);
    if (!value) return std::nullopt;
    if (!value->is_array()) Fail(key, "an array of strings");
    std::vector<std::string> out;
    for (const auto& item : *value) {
        if (!item.is_string()) Fail(key, "an array of strings");
        out.push_back(item.get<std::string>());
    }
    return out;
}

}  // namespace app
