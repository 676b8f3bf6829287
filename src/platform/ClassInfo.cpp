/*
 * Finds a class's fields and methods by name at run time and calls methods on a component through
 * them. Each search starts at the object's own class and climbs the base links, so the most
 * derived entry wins. CallByName builds on these searches: a missing name is logged and returns
 * false.
 */
#include "platform/ClassInfo.h"

#include <fmt/format.h>

#include "platform/Component.h"
#include "platform/Log.h"

namespace platform {

bool ClassInfo::IsA(std::string_view className) const {
    for (const ClassInfo* c = this; c; c = c->base_)
        if (c->name_ == className) return true;
    return false;
}

// The result points into the class's own table, so callers must not keep it past a change there;
// null means no class in the chain has the field.
const ClassInfo::Getter* ClassInfo::FindField(std::string_view field) const {
    for (const ClassInfo* c = this; c; c = c->base_) {
        auto it = c->fields_.find(field);
        if (it != c->fields_.end()) return &it->second;
    }
    return nullptr;
}

const ClassInfo::Method* ClassInfo::FindMethod(std::string_view method) const {
    for (const ClassInfo* c = this; c; c = c->base_) {
        auto it = c->methods_.find(method);
        if (it != c->methods_.end()) return &it->second;
    }
    return nullptr;
}

const ClassInfo::IntMethod* ClassInfo::FindIntMethod(std::string_view method) const {
    for (const ClassInfo* c = this; c; c = c->base_) {
        auto it = c->intMethods_.find(method);
        if (it != c->intMethods_.end()) return &it->second;
    }
    return nullptr;
}

// Base names come first. A name registered again in a derived class is listed twice, though
// FindField returns only the derived one.
std::vector<std::string> ClassInfo::FieldNames() const {
    std::vector<std::string> names;
    if (base_) names = base_->FieldNames();
    for (const auto& [name, getter] : fields_) names.push_back(name);
    return names;
}

bool CallByName(Component& target, std::string_view method) {
    if (const auto* fn = target.classInfo().FindMethod(method)) {
        (*fn)(target);
        return true;
    }
    log::Line(fmt::format("Event: {} has no method \"{}\"", target.classInfo().name(), method));
    return false;
}

// Searches only the methods taking a number, so one registered without an argument is not found
// here.
bool CallByName(Component& target, std::string_view method, int argument) {
    if (const auto* fn = target.classInfo().FindIntMethod(method)) {
        (*fn)(target, argument);
        return true;
    }
    log::Line(fmt::format("Event: {} has no method \"{}\" taking a number", target.classInfo().name(), method));
    return false;
}

}  // namespace platform
