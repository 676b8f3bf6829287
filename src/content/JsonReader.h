#pragma once
// Strict reading of authored JSON: every value is looked up with the type it must have,
// and the first problem stops the load with one message naming the file, the JSON path
// of the field and what was expected, for example
//   assets/levels.json: levels[3].AutoGrowValue: expected a number, found "abc"
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "core/Rgba.h"

namespace game {

// Carries the one message of a failed load. It never leaves the loader.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Limits that fit every content file of the game: nothing authored comes near them, and a
// value past them is a mistake that would otherwise cost minutes of loading or all memory.
inline constexpr std::size_t kMaxContentFileBytes = 8u << 20;
inline constexpr std::size_t kMaxTextBytes = 256;       // any one text
inline constexpr std::size_t kMaxArrayElements = 1000;  // any one list
// Lists and objects inside one another; the deepest authored file nests 5.
inline constexpr int kMaxContentDepth = 32;

// The byte at which JSON text first opens a list or object deeper than `limit` levels (the
// top-level value is level 1), or npos when it never does. Reads the text only, so a deep file
// is turned away before the parser spends memory on it. Text that is not JSON is scanned as
// far as its brackets go; the parser then says what is wrong with it.
std::size_t JsonNestingPast(std::string_view text, int limit);

// Reads a whole file and parses it. Fails with a message naming the file, and for bad
// JSON the line and column. A folder, an over-large file and a number too large for any
// type are refused with what was expected.
nlohmann::json ParseJsonFile(const std::string& fullPath, const std::string& shownName);

class JsonNode {
public:
    JsonNode(const nlohmann::json& value, std::string path, const std::string& file)
        : value_(&value), path_(std::move(path)), file_(&file) {}

    const std::string& Path() const { return path_; }
    const std::string& File() const { return *file_; }
    const nlohmann::json& Raw() const { return *value_; }

    // "<file>: <path>: expected <what>, found <value>"
    [[noreturn]] void Expected(const std::string& what) const;
    // "<file>: <path>: <message>"
    [[noreturn]] void Fail(const std::string& message) const;

    bool Has(const std::string& key) const;
    // The member `key` of this object; a missing member fails with "expected <what>".
    JsonNode Field(const std::string& key, const std::string& what) const;
    // Members of this object that are not in `known` are rejected: a misspelt field must not
    // be skipped quietly.
    void OnlyFields(std::initializer_list<const char*> known) const;
    void OnlyFields(const std::vector<std::string>& known) const;

    // Typed values of this node.
    std::string AsString() const;
    std::string AsNonEmptyString() const;
    float AsFloat() const;
    int AsInt() const;
    bool AsBool() const;
    Rgba AsColor() const;
    glm::vec3 AsVec3() const;
    std::uint64_t AsUInt64() const;
    std::vector<JsonNode> AsArray() const;  // with at least no elements
    std::vector<JsonNode> AsArray(std::size_t minCount) const;
    void RequireObject() const;

    // Typed members of this object.
    std::string String(const std::string& key) const { return Field(key, "a string").AsString(); }
    std::string NonEmptyString(const std::string& key) const {
        return Field(key, "a non-empty string").AsNonEmptyString();
    }
    float Float(const std::string& key) const { return Field(key, "a number").AsFloat(); }
    float FloatIn(const std::string& key, float lo, float hi) const;
    float FloatAbove(const std::string& key, float lo) const;  // strictly above lo
    int Int(const std::string& key) const { return Field(key, "a whole number").AsInt(); }
    int IntAtLeast(const std::string& key, int lo) const;
    int IntIn(const std::string& key, int lo, int hi) const;
    bool Bool(const std::string& key) const { return Field(key, "true or false").AsBool(); }
    Rgba Color(const std::string& key) const { return Field(key, "a colour \"#rrggbb\" or \"#rrggbbaa\"").AsColor(); }
    glm::vec3 Vec3(const std::string& key) const { return Field(key, "an array of three numbers").AsVec3(); }
    JsonNode Object(const std::string& key) const;
    std::vector<JsonNode> Array(const std::string& key, std::size_t minCount = 0) const;

private:
    const nlohmann::json* value_;
    std::string path_;
    const std::string* file_;
};

// A short rendering of a JSON value for messages: strings quoted, long values cut.
std::string DescribeJson(const nlohmann::json& v);

}  // namespace game
