/*
 * Reads a content file into a parsed JSON tree and hands out checked, typed values from it.
 * ParseJsonFile loads the bytes, measures the nesting, then parses. JsonNode walks the tree: Field
 * steps down one member and lengthens the path, and the As... methods test the type before they
 * convert. Problems found on the way are thrown as ContentError. A node only points at its value
 * and at the file name, so the tree and that string must outlive the nodes made from them.
 */
#include "content/JsonReader.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <utility>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>

namespace game {
namespace {

// The top level has an empty path, so its members get no leading dot: "" and "levels" give
// "levels", while "levels[3]" and "name" give "levels[3].name".
std::string ChildPath(const std::string& parent, const std::string& key) {
    return parent.empty() ? key : parent + "." + key;
}

// Gives -1 for a character that is not a hex digit, which AsColor tests for before using the
// value.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Objects and arrays are described by kind only, so a large one is never written out into a
// message.
std::string DescribeJson(const nlohmann::json& v) {
    if (v.is_object()) return "an object";
    if (v.is_array()) return fmt::format("an array of {}", v.size());
    if (v.is_null()) return "null";
    std::string s = v.dump();
    // 45 bytes and the three dots make 48, so a cut text is no longer than the longest uncut one.
    if (s.size() > 48) s = s.substr(0, 45) + "...";
    return s;
}

namespace {

// Line and column (from 1) of byte `offset` of `text`.
std::pair<int, int> LineAndColumn(const std::string& text, std::size_t offset) {
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

// The library's messages start "[json.exception.x.n] parse error at line l, column c: ".
std::string LibraryReason(const std::string& what) {
    // The first ": " ends the position part, which ParseJsonFile replaces with its own line and
    // column. A message without that prefix or without a ": " comes back whole.
    if (auto p = what.find(": "); p != std::string::npos && what.rfind("[json.", 0) == 0) return what.substr(p + 2);
    return what;
}

std::string ReadContentFile(const std::string& fullPath, const std::string& shownName) {
    namespace fs = std::filesystem;
    // The overloads that take an error code report failures through it instead of throwing
    // filesystem_error, so the caller gets a ContentError that names the file.
    std::error_code ec;
    const fs::file_status status = fs::status(fullPath, ec);
    if (ec || !fs::exists(status)) throw ContentError(fmt::format("{}: file missing or unreadable", shownName));
    if (fs::is_directory(status))
        throw ContentError(fmt::format("{}: expected a JSON file, found a folder", shownName));
    // A pipe or a device can block or never end, so it is turned away before it is opened.
    if (!fs::is_regular_file(status))
        throw ContentError(fmt::format("{}: expected a JSON file, found a special file", shownName));
    const auto size = fs::file_size(fullPath, ec);
    // A failed measurement is not an error here: the size test is skipped and the limit in the
    // read loop below still holds.
    if (!ec && size > kMaxContentFileBytes)
        throw ContentError(fmt::format("{}: expected a JSON file of at most {} MB, found {} bytes", shownName,
                                       kMaxContentFileBytes >> 20, size));
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) throw ContentError(fmt::format("{}: file missing or unreadable", shownName));
    // Read in pieces until the end or just past the limit, in case the file grew since it was
    // measured; a buffer of the limit's size would be cleared for every file.
    std::string text;
    // ec now holds the outcome of file_size, so size is used only if measuring worked.
    if (!ec) text.reserve(static_cast<std::size_t>(std::min<std::uintmax_t>(size, kMaxContentFileBytes)) + 1);
    char piece[1 << 16];
    // The last read usually comes up short and sets the stream's fail state, yet its bytes count,
    // so the loop tests gcount rather than the stream. The text can pass the limit by one piece at
    // most, which is enough for the size test below to notice.
    while (text.size() <= kMaxContentFileBytes && in.read(piece, sizeof piece).gcount() > 0)
        text.append(piece, static_cast<std::size_t>(in.gcount()));
    // Reaching the end sets eof and fail but not bad, so this catches only a real read error.
    if (in.bad()) throw ContentError(fmt::format("{}: file missing or unreadable", shownName));
    if (text.size() > kMaxContentFileBytes)
        throw ContentError(
            fmt::format("{}: expected a JSON file of at most {} MB", shownName, kMaxContentFileBytes >> 20));
    return text;
}

}  // namespace

std::size_t JsonNestingPast(std::string_view text, int limit) {
    int depth = 0;
    // Brackets inside a string are text and must not count. escaped covers the one character after
    // a backslash, so the middle quote of "\"" does not end the string.
    bool inString = false, escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With a limit of 1, "[[1]]" reaches depth 2 at its second bracket and gives 1, the
            // offset of that bracket.
            if (++depth > limit) return i;
        } else if ((c == ']' || c == '}') && depth > 0) {
            // The guard above keeps a stray closing bracket from taking the depth below 0, which
            // would let later nesting go deeper than the limit unnoticed.
            --depth;
        }
    }
    return std::string_view::npos;
}

nlohmann::json ParseJsonFile(const std::string& fullPath, const std::string& shownName) {
    const std::string text = ReadContentFile(fullPath, shownName);
    if (const std::size_t deep = JsonNestingPast(text, kMaxContentDepth); deep != std::string_view::npos) {
        const auto [line, column] = LineAndColumn(text, deep);
        throw ContentError(fmt::format("{}: line {}, column {}: lists and objects nested more than {} deep", shownName,
                                       line, column, kMaxContentDepth));
    }
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // The library counts bytes from 1 and uses 0 for an unknown place, so 0 is kept apart to
        // stop the unsigned subtraction from wrapping round.
        const auto [line, column] = LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1);
        throw ContentError(
            fmt::format("{}: line {}, column {}: invalid JSON ({})", shownName, line, column, LibraryReason(e.what())));
    } catch (const nlohmann::json::out_of_range& e) {
        // A number too large for a double ("1e400"). The library names the number but not
        // where it is, so find its first occurrence for the line.
        std::string reason = LibraryReason(e.what());
        std::string where;
        // The number stands between the first and last single quote of the message. Without such a
        // pair the library's own wording is kept and no position is given.
        const auto open = reason.find('\''), close = reason.rfind('\'');
        if (open != std::string::npos && close > open) {
            const std::string number = reason.substr(open + 1, close - open - 1);
            if (auto at = text.find(number); !number.empty() && at != std::string::npos) {
                const auto [line, column] = LineAndColumn(text, at);
                where = fmt::format("line {}, column {}: ", line, column);
            }
            reason = fmt::format("expected a number of at most {:g} in size, found {}",
                                 std::numeric_limits<double>::max(), number);
        }
        throw ContentError(fmt::format("{}: {}{}", shownName, where, reason));
    }
}

// Never returns, so the typed readers can carry on after a failed test's call as though the test
// had held.
void JsonNode::Expected(const std::string& what) const {
    throw ContentError(fmt::format("{}: {}: expected {}, found {}", *file_, path_.empty() ? "(top level)" : path_, what,
                                   DescribeJson(*value_)));
}

void JsonNode::Fail(const std::string& message) const {
    throw ContentError(fmt::format("{}: {}: {}", *file_, path_.empty() ? "(top level)" : path_, message));
}

void JsonNode::RequireObject() const {
    if (!value_->is_object()) Expected("an object");
}

// A value that is not an object gives false instead of an error. A member set to null counts as
// present.
bool JsonNode::Has(const std::string& key) const { return value_->is_object() && value_->contains(key); }

JsonNode JsonNode::Field(const std::string& key, const std::string& what) const {
    // Must come before the lookup: find on a value that is not an object gives end(), which would
    // be reported as a missing field instead of a wrong type.
    RequireObject();
    auto it = value_->find(key);
    if (it == value_->end())
        throw ContentError(
            fmt::format("{}: {}: expected {}, but the field is missing", *file_, ChildPath(path_, key), what));
    return JsonNode(*it, ChildPath(path_, key), *file_);
}

void JsonNode::OnlyFields(std::initializer_list<const char*> known) const {
    OnlyFields(std::vector<std::string>(known.begin(), known.end()));
}

void JsonNode::OnlyFields(const std::vector<std::string>& known) const {
    RequireObject();
    // Keys exist only on objects, hence the check above. The library keeps members sorted by key,
    // so of several unknown fields the alphabetically first is reported, not the first in the
    // file.
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool ok = false;
        for (const std::string& k : known) ok = ok || it.key() == k;
        if (!ok) {
            std::string list;
            for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
            throw ContentError(
                fmt::format("{}: {}: unexpected field (known fields: {})", *file_, ChildPath(path_, it.key()), list));
        }
    }
}

namespace {
// Every authored text is shown or used as a name; none needs more than a line or two.
void CheckTextLength(const JsonNode& node) {
    // get_ref reads the string without copying it but throws the library's own exception for
    // another type, so callers test is_string first.
    const auto size = node.Raw().get_ref<const std::string&>().size();
    if (size > kMaxTextBytes)
        node.Fail(fmt::format("expected a text of at most {} bytes, found one of {} bytes", kMaxTextBytes, size));
}
}  // namespace

std::string JsonNode::AsString() const {
    if (!value_->is_string()) Expected("a string");
    CheckTextLength(*this);
    return value_->get<std::string>();
}

std::string JsonNode::AsNonEmptyString() const {
    // An empty string gets the same message as a wrong type; the order of the tests matters, as
    // get_ref needs a string.
    if (!value_->is_string() || value_->get_ref<const std::string&>().empty()) Expected("a non-empty string");
    CheckTextLength(*this);
    return value_->get<std::string>();
}

float JsonNode::AsFloat() const {
    if (!value_->is_number()) Expected("a number");
    double d = value_->get<double>();
    // Tested as a double, because converting a value outside float's range is undefined: 1e39 is a
    // valid double but is refused here. Whole numbers are accepted too.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) Expected("a finite number");
    return static_cast<float>(d);
}

int JsonNode::AsInt() const {
    // 3.0 is stored as a floating-point number and is refused, even though its value is whole.
    if (value_->is_number_integer()) {
        if (value_->is_number_unsigned()) {
            // The parser stores non-negative whole numbers as unsigned. They are compared as
            // unsigned because one above the signed 64-bit range would turn negative if read as
            // signed and could slip past the upper limit.
            auto u = value_->get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                Expected("a whole number that fits in 32 bits");
            return static_cast<int>(u);
        }
        auto i = value_->get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            Expected("a whole number that fits in 32 bits");
        return static_cast<int>(i);
    }
    Expected("a whole number");
}

std::uint64_t JsonNode::AsUInt64() const {
    if (value_->is_number_unsigned()) return value_->get<std::uint64_t>();
    // Covers a zero or positive value that is stored as signed, such as "-0" in the text.
    if (value_->is_number_integer() && value_->get<std::int64_t>() >= 0)
        return static_cast<std::uint64_t>(value_->get<std::int64_t>());
    Expected("a whole number of 0 or more");
}

bool JsonNode::AsBool() const {
    if (!value_->is_boolean()) Expected("true or false");
    return value_->get<bool>();
}

Rgba JsonNode::AsColor() const {
    const char* what = "a colour \"#rrggbb\" or \"#rrggbbaa\"";
    if (!value_->is_string()) Expected(what);
    const auto& s = value_->get_ref<const std::string&>();
    // Length 7 or 9 leaves an even number of digits after the '#', so reading s[i + 1] below stays
    // inside the string.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Expected(what);
    // Alpha starts at 1, so a six-digit colour is opaque.
    float channel[4] = {1.f, 1.f, 1.f, 1.f};
    for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) Expected(what);
        // "#ff8000" gives 255/255 = 1, 128/255 = about 0.502 and 0.
        channel[c] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
}

glm::vec3 JsonNode::AsVec3() const {
    // The elements are read through nodes with their index in the path, so a bad second number is
    // reported as "pos[1]", not as the whole array.
    if (!value_->is_array() || value_->size() != 3) Expected("an array of three numbers");
    glm::vec3 v;
    for (int i = 0; i < 3; ++i)
        v[i] = JsonNode((*value_)[static_cast<std::size_t>(i)], fmt::format("{}[{}]", path_, i), *file_).AsFloat();
    return v;
}

std::vector<JsonNode> JsonNode::AsArray() const { return AsArray(0); }

std::vector<JsonNode> JsonNode::AsArray(std::size_t minCount) const {
    if (!value_->is_array()) Expected("an array");
    // Both size limits are tested before any node is built, since each node carries a path string
    // of its own.
    if (value_->size() > kMaxArrayElements) Expected(fmt::format("an array of at most {}", kMaxArrayElements));
    if (value_->size() < minCount)
        Expected(minCount == 1 ? "a non-empty array" : fmt::format("an array of at least {}", minCount));
    std::vector<JsonNode> out;
    out.reserve(value_->size());
    for (std::size_t i = 0; i < value_->size(); ++i)
        out.emplace_back((*value_)[i], fmt::format("{}[{}]", path_, i), *file_);
    return out;
}

float JsonNode::FloatIn(const std::string& key, float lo, float hi) const {
    JsonNode n = Field(key, fmt::format("a number from {} to {}", lo, hi));
    float v = n.AsFloat();
    // Both ends are allowed. The comparison is made after narrowing to float, so an authored 0.1
    // equals a bound of 0.1f; as a double it would fall just below it.
    if (v < lo || v > hi) n.Expected(fmt::format("a number from {} to {}", lo, hi));
    return v;
}

float JsonNode::FloatAbove(const std::string& key, float lo) const {
    JsonNode n = Field(key, fmt::format("a number above {}", lo));
    float v = n.AsFloat();
    // The bound itself is refused: with lo at 0, a value of 0 fails.
    if (!(v > lo)) n.Expected(fmt::format("a number above {}", lo));
    return v;
}

int JsonNode::IntAtLeast(const std::string& key, int lo) const {
    JsonNode n = Field(key, fmt::format("a whole number of at least {}", lo));
    int v = n.AsInt();
    if (v < lo) n.Expected(fmt::format("a whole number of at least {}", lo));
    return v;
}

int JsonNode::IntIn(const std::string& key, int lo, int hi) const {
    // One text serves both the missing field and the value out of range; both ends are allowed.
    const std::string expected = fmt::format("a whole number from {} to {}", lo, hi);
    JsonNode n = Field(key, expected);
    int v = n.AsInt();
    if (v < lo || v > hi) n.Expected(expected);
    return v;
}

JsonNode JsonNode::Object(const std::string& key) const {
    JsonNode n = Field(key, "an object");
    // Checked here so that a wrong type is reported at this member, before any of its own fields
    // are looked up.
    n.RequireObject();
    return n;
}

std::vector<JsonNode> JsonNode::Array(const std::string& key, std::size_t minCount) const {
    // The count is only worded here; AsArray enforces it.
    return Field(key, minCount ? fmt::format("an array of at least {}", minCount) : "an array").AsArray(minCount);
}

}  // namespace game
