#pragma once
// Per-class tables of inspectable fields and callable methods.
//
// Behaviours are reached by name from outside the C++ type system in two places: scheduled
// calls name the method to run ("GrantReward_Internal" in 1 s), and the automation driver and
// in-game inspector read fields by the names designers use. Each class builds one ClassInfo,
// chained to its base class's, listing both.
//
// Only the sources that build a class table or look things up in one include this; component
// headers declare theirs with PLATFORM_CLASS (Component.h) and see none of it, nor the JSON
// library the field values are read into (Inspect.h).
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Inspect.h"

namespace platform {

class Component;
class SceneObject;

// --- class tables --------------------------------------------------------------------------------
class ClassInfo {
public:
    using Getter = std::function<nlohmann::json(const Component&)>;
    using Method = std::function<void(Component&)>;
    // A method that takes one whole-number argument, as an authored event passes it.
    using IntMethod = std::function<void(Component&, int)>;

    ClassInfo(std::string name, const ClassInfo* base) : name_(std::move(name)), base_(base) {}

    std::string_view name() const { return name_; }
    const ClassInfo* base() const { return base_; }
    // True for this class or any class it derives from.
    bool IsA(std::string_view className) const;

    // Looked up in this class first, then its bases. Null when unknown.
    const Getter* FindField(std::string_view field) const;
    const Method* FindMethod(std::string_view method) const;
    const IntMethod* FindIntMethod(std::string_view method) const;
    // Every field name, bases first.
    std::vector<std::string> FieldNames() const;

    void AddField(std::string name, Getter getter) { fields_[std::move(name)] = std::move(getter); }
    void AddMethod(std::string name, Method method) { methods_[std::move(name)] = std::move(method); }
    void AddIntMethod(std::string name, IntMethod method) { intMethods_[std::move(name)] = std::move(method); }

private:
    std::string name_;
    const ClassInfo* base_;
    std::map<std::string, Getter, std::less<>> fields_;
    std::map<std::string, Method, std::less<>> methods_;
    std::map<std::string, IntMethod, std::less<>> intMethods_;
};

// Fluent helper used inside a class's StaticClass():
//   static const ClassInfo info = ClassBuilder<Foo>("Foo", &Base::StaticClass())
//       .Field("speed", &Foo::speed).Method("Grant_Internal", &Foo::Grant_Internal).Build();
template <class C>
class ClassBuilder {
public:
    ClassBuilder(std::string name, const ClassInfo* base) : info_(std::move(name), base) {}

    template <class T>
    ClassBuilder& Field(std::string name, T C::*member) {
        info_.AddField(std::move(name),
                       [member](const Component& c) { return Inspect(static_cast<const C&>(c).*member); });
        return *this;
    }
    // A computed field, for state that is not a plain member.
    template <class F>
    ClassBuilder& Computed(std::string name, F getter) {
        info_.AddField(std::move(name),
                       [getter](const Component& c) { return Inspect(getter(static_cast<const C&>(c))); });
        return *this;
    }
    ClassBuilder& Method(std::string name, void (C::*method)()) {
        info_.AddMethod(std::move(name), [method](Component& c) { (static_cast<C&>(c).*method)(); });
        return *this;
    }
    ClassBuilder& Method(std::string name, void (C::*method)(int)) {
        info_.AddIntMethod(std::move(name), [method](Component& c, int arg) { (static_cast<C&>(c).*method)(arg); });
        return *this;
    }
    ClassInfo Build() { return std::move(info_); }

private:
    ClassInfo info_;
};

// Runs a method of target by the name in its class table, as an authored event does: with no
// argument, or with one whole number. An unknown name does nothing, says so in the log, and
// returns false.
bool CallByName(Component& target, std::string_view method);
bool CallByName(Component& target, std::string_view method, int argument);

}  // namespace platform
