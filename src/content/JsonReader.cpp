#include "content/JsonReader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>

namespace game {
namespace {

std::string ChildPath(const std::string& parent, const std::string& key) {
    return parent.empty() ? key : parent + "." + key;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string DescribeJson(const nlohmann::json& v) {
    if (v.is_object()) return "an object";
    if (v.is_array()) return fmt::format("an array of {}", v.size());
    if (v.is_null()) return "null";
    std::string s = v.dump();
    if (s.size() > 48) s = s.substr(0, 45) + "...";
    return s;
}

nlohmann::json ParseJsonFile(const std::string& fullPath, const std::string& shownName) {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) throw ContentError(fmt::format("{}: file missing or unreadable", shownName));
    std::ostringstream buffer;
    buffer << in.rdbuf();
    const std::string text = buffer.str();
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // Position of the offending byte, counted in lines and columns from 1.
        std::size_t upTo = e.byte == 0 ? 0 : std::min<std::size_t>(e.byte - 1, text.size());
        int line = 1, column = 1;
        for (std::size_t i = 0; i < upTo; ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        std::string what = e.what();
        // Drop the library's own "[json.exception...] parse error at line x, column y: " prefix.
        if (auto p = what.find(": "); p != std::string::npos && what.rfind("[json.", 0) == 0)
            what = what.substr(p + 2);
        throw ContentError(fmt::format("{}: line {}, column {}: invalid JSON ({})", shownName,
                                       line, column, what));
    }
}

void JsonNode::Expected(const std::string& what) const {
    throw ContentError(fmt::format("{}: {}: expected {}, found {}", *file_,
                                   path_.empty() ? "(top level)" : path_, what,
                                   DescribeJson(*value_)));
}

void JsonNode::Fail(const std::string& message) const {
    throw ContentError(
        fmt::format("{}: {}: {}", *file_, path_.empty() ? "(top level)" : path_, message));
}

void JsonNode::RequireObject() const {
    if (!value_->is_object()) Expected("an object");
}

bool JsonNode::Has(const std::string& key) const {
    return value_->is_object() && value_->contains(key);
}

JsonNode JsonNode::Field(const std::string& key, const std::string& what) const {
    RequireObject();
    auto it = value_->find(key);
    if (it == value_->end())
        throw ContentError(fmt::format("{}: {}: expected {}, but the field is missing", *file_,
                                       ChildPath(path_, key), what));
    return JsonNode(*it, ChildPath(path_, key), *file_);
}

void JsonNode::OnlyFields(std::initializer_list<const char*> known) const {
    OnlyFields(std::vector<std::string>(known.begin(), known.end()));
}

void JsonNode::OnlyFields(const std::vector<std::string>& known) const {
    RequireObject();
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool ok = false;
        for (const std::string& k : known) ok = ok || it.key() == k;
        if (!ok) {
            std::string list;
            for (const std::string& k : known) list += (list.empty() ? "" : ", ") + k;
            throw ContentError(fmt::format("{}: {}: unexpected field (known fields: {})", *file_,
                                           ChildPath(path_, it.key()), list));
        }
    }
}

std::string JsonNode::AsString() const {
    if (!value_->is_string()) Expected("a string");
    return value_->get<std::string>();
}

std::string JsonNode::AsNonEmptyString() const {
    if (!value_->is_string() || value_->get_ref<const std::string&>().empty())
        Expected("a non-empty string");
    return value_->get<std::string>();
}

float JsonNode::AsFloat() const {
    if (!value_->is_number()) Expected("a number");
    double d = value_->get<double>();
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
        Expected("a finite number");
    return static_cast<float>(d);
}

int JsonNode::AsInt() const {
    if (value_->is_number_integer()) {
        if (value_->is_number_unsigned()) {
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
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') Expected(what);
    float channel[4] = {1.f, 1.f, 1.f, 1.f};
    for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
        int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
        if (hi < 0 || lo < 0) Expected(what);
        channel[c] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return {channel[0], channel[1], channel[2], channel[3]};
}

glm::vec3 JsonNode::AsVec3() const {
    if (!value_->is_array() || value_->size() != 3) Expected("an array of three numbers");
    glm::vec3 v;
    for (int i = 0; i < 3; ++i)
        v[i] = JsonNode((*value_)[static_cast<std::size_t>(i)], fmt::format("{}[{}]", path_, i),
                        *file_)
                   .AsFloat();
    return v;
}

std::vector<JsonNode> JsonNode::AsArray() const { return AsArray(0); }

std::vector<JsonNode> JsonNode::AsArray(std::size_t minCount) const {
    if (!value_->is_array()) Expected("an array");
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
    if (v < lo || v > hi) n.Expected(fmt::format("a number from {} to {}", lo, hi));
    return v;
}

float JsonNode::FloatAbove(const std::string& key, float lo) const {
    JsonNode n = Field(key, fmt::format("a number above {}", lo));
    float v = n.AsFloat();
    if (!(v > lo)) n.Expected(fmt::format("a number above {}", lo));
    return v;
}

int JsonNode::IntAtLeast(const std::string& key, int lo) const {
    JsonNode n = Field(key, fmt::format("a whole number of at least {}", lo));
    int v = n.AsInt();
    if (v < lo) n.Expected(fmt::format("a whole number of at least {}", lo));
    return v;
}

JsonNode JsonNode::Object(const std::string& key) const {
    JsonNode n = Field(key, "an object");
    n.RequireObject();
    return n;
}

std::vector<JsonNode> JsonNode::Array(const std::string& key, std::size_t minCount) const {
    return Field(key, minCount ? fmt::format("an array of at least {}", minCount) : "an array")
        .AsArray(minCount);
}

}  // namespace game
