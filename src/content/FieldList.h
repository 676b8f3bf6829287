#pragma once
// Reading one authored object from a single list of its fields, the way the tunables are read:
// each field is named once, with its type, its range and its checks.
//
//   ReadFields(node, [&](auto& f) {
//       f.NonEmptyString("name", mat.name, [&](const JsonNode& n) {
//           if (!seen.insert(mat.name).second) n.Expected("a material name not used before");
//       });
//       f.Color("color", mat.color);
//       f.FloatIn("gloss", mat.gloss, 0.f, 1.f);
//   });
//
// The list runs twice. The first run only collects the names, so that a key no field reads (a
// misspelling) is reported before anything else; the second reads the fields in the list's
// order, and after each field runs the checks given with it on the field's node. A range may
// use fields read before it. A check across several fields is an `f.Check` at its place in the
// list; it finds an earlier field's node by the member that field was read into:
//
//   f.Check([&](const auto& read) {
//       if (p.maxSpeed < p.minSpeed) read.NodeOf(p.maxSpeed).Expected("a speed of at least minSpeed");
//   });
//
// So the list must do nothing but list: anything with an effect, or that needs the values read,
// belongs in a check, which the first run skips.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "content/JsonReader.h"

namespace game {

// The first run: the names the list declares.
class FieldNames {
public:
    std::vector<std::string> names;

    template <class... A>
    void String(const char* name, A&&...) {
        names.emplace_back(name);
    }
    template <class... A>
    void NonEmptyString(const char* name, A&&...) {
        names.emplace_back(name);
    }
    template <class... A>
    void Float(const char* name, A&&...) {
        names.emplace_back(name);
    }
    template <class... A>
    void FloatIn(const char* name, A&&...) {
        names.emplace_back(name);
    }
    template <class... A>
    void FloatAbove(const char* name, A&&...) {
        names.emplace_back(name);
    }
    template <class... A>
    void Int(const char* name, A&&...) {
        names.emplace_back(name);
    }
    template <class... A>
    void IntIn(const char* name, A&&...) {
        names.emplace_back(name);
    }
    template <class... A>
    void IntAtLeast(const char* name, A&&...) {
        names.emplace_back(name);
    }
    template <class... A>
    void Bool(const char* name, A&&...) {
        names.emplace_back(name);
    }
    template <class... A>
    void Color(const char* name, A&&...) {
        names.emplace_back(name);
    }
    template <class... A>
    void Vec3(const char* name, A&&...) {
        names.emplace_back(name);
    }
    template <class... A>
    void Value(const char* name, A&&...) {
        names.emplace_back(name);
    }
    template <class... A>
    void Object(const char* name, A&&...) {
        names.emplace_back(name);
    }
    template <class... A>
    void Array(const char* name, A&&...) {
        names.emplace_back(name);
    }
    template <class... A>
    void Field(const char* name, A&&...) {
        names.emplace_back(name);
    }
    template <class... A>
    void Read(const char* name, A&&...) {
        names.emplace_back(name);
    }
    template <class Fn>
    void Check(Fn&&) {}
};

// The second run: reads each field of `node` as the list names it.
class FieldReader {
public:
    explicit FieldReader(const JsonNode& node) : node_(node) {}

    // Typed members, with the messages of JsonNode's readers of the same names.
    template <class... C>
    void String(const char* name, std::string& v, C&&... checks) {
        v = node_.String(name);
        Done(name, &v, checks...);
    }
    template <class... C>
    void NonEmptyString(const char* name, std::string& v, C&&... checks) {
        v = node_.NonEmptyString(name);
        Done(name, &v, checks...);
    }
    template <class... C>
    void Float(const char* name, float& v, C&&... checks) {
        v = node_.Float(name);
        Done(name, &v, checks...);
    }
    template <class... C>
    void FloatIn(const char* name, float& v, float lo, float hi, C&&... checks) {
        v = node_.FloatIn(name, lo, hi);
        Done(name, &v, checks...);
    }
    template <class... C>
    void FloatAbove(const char* name, float& v, float lo, C&&... checks) {
        v = node_.FloatAbove(name, lo);
        Done(name, &v, checks...);
    }
    template <class... C>
    void Int(const char* name, int& v, C&&... checks) {
        v = node_.Int(name);
        Done(name, &v, checks...);
    }
    template <class... C>
    void IntIn(const char* name, int& v, int lo, int hi, C&&... checks) {
        v = node_.IntIn(name, lo, hi);
        Done(name, &v, checks...);
    }
    template <class... C>
    void IntAtLeast(const char* name, int& v, int lo, C&&... checks) {
        v = node_.IntAtLeast(name, lo);
        Done(name, &v, checks...);
    }
    template <class... C>
    void Bool(const char* name, bool& v, C&&... checks) {
        v = node_.Bool(name);
        Done(name, &v, checks...);
    }
    template <class... C>
    void Color(const char* name, Rgba& v, C&&... checks) {
        v = node_.Color(name);
        Done(name, &v, checks...);
    }
    template <class... C>
    void Vec3(const char* name, glm::vec3& v, C&&... checks) {
        v = node_.Vec3(name);
        Done(name, &v, checks...);
    }
    // A member read by `get(parent, key)`, for kinds JsonNode has no reader of its own for.
    template <class T, class Get, class... C>
    void Value(const char* name, T& v, Get&& get, C&&... checks) {
        v = get(node_, name);
        Done(name, &v, checks...);
    }
    // An object member, handed to `read` (which reads its own fields).
    template <class Fn, class... C>
    void Object(const char* name, Fn&& read, C&&... checks) {
        read(node_.Object(name));
        Done(name, nullptr, checks...);
    }
    // An array member of at least `minCount` elements, each handed to `each` in turn; the
    // checks see the whole array.
    template <class Fn, class... C>
    void Array(const char* name, std::size_t minCount, Fn&& each, C&&... checks) {
        for (const JsonNode& element : node_.Array(name, minCount)) each(element);
        Done(name, nullptr, checks...);
    }
    // A member of any kind, handed to `read` as it stands; missing, it fails with "expected
    // <what>".
    template <class Fn, class... C>
    void Field(const char* name, const std::string& what, Fn&& read, C&&... checks) {
        read(node_.Field(name, what));
        Done(name, nullptr, checks...);
    }
    // A member `read(parent, key)` looks up itself: one that may be left out, say.
    template <class Fn>
    void Read(const char* name, Fn&& read) {
        read(node_, std::string(name));
    }

    template <class Fn>
    void Check(Fn&& check) {
        check(*this);
    }

    // The node of the field read into `member`: a check across several fields names the one
    // that has to change.
    template <class T>
    JsonNode NodeOf(const T& member) const {
        for (const auto& [at, name] : read_)
            if (at == static_cast<const void*>(&member)) return node_.Field(name, "");
        throw std::logic_error("NodeOf: no field of " + node_.Path() + " was read into that member");
    }

private:
    template <class... C>
    void Done(const char* name, const void* member, C&... checks) {
        if (member) read_.emplace_back(member, name);
        if constexpr (sizeof...(C) > 0) {
            const JsonNode field = node_.Field(name, "");
            (checks(field), ...);
        }
    }

    const JsonNode& node_;
    std::vector<std::pair<const void*, std::string>> read_;
};

// Reads the object `node` through `list(f)`: no member the list does not name, then each
// field in the list's order.
template <class List>
void ReadFields(const JsonNode& node, List&& list) {
    FieldNames names;
    list(names);
    node.OnlyFields(names.names);
    FieldReader reader(node);
    list(reader);
}

}  // namespace game
