#pragma once
// Typed access to the fields of one driver command. Every accessor checks the field's JSON
// type and range and throws CommandError with a message that names the field, so a command
// handler never touches a value of the wrong shape.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace app {

// A command that cannot be carried out; the driver answers {"ok":false,"error":what()}.
class CommandError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DriverArgs {
public:
    explicit DriverArgs(const nlohmann::json& command) : command_(command) {}

    bool Has(std::string_view key) const;

    // Required fields: a missing field is an error too.
    std::string String(std::string_view key) const;
    std::int64_t Int(std::string_view key, std::int64_t min, std::int64_t max) const;
    std::uint64_t Unsigned(std::string_view key, std::uint64_t max) const;
    double Number(std::string_view key, double min, double max) const;
    bool Bool(std::string_view key) const;

    // Optional fields: absent gives nullopt; present with the wrong type is an error.
    std::optional<std::string> OptString(std::string_view key) const;
    std::optional<std::int64_t> OptInt(std::string_view key, std::int64_t min, std::int64_t max) const;
    std::optional<double> OptNumber(std::string_view key, double min, double max) const;
    std::optional<bool> OptBool(std::string_view key) const;
    std::optional<std::vector<std::string>> OptStringList(std::string_view key) const;

private:
    const nlohmann::json* find(std::string_view key) const;
    const nlohmann::json& require(std::string_view key) const;

    const nlohmann::json& command_;
};

}  // namespace app
