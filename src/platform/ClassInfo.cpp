#include "platform/ClassInfo.h"

namespace platform {

bool ClassInfo::IsA(std::string_view className) const {
    for (const ClassInfo* c = this; c; c = c->base_)
        if (c->name_ == className) return true;
    return false;
}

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

std::vector<std::string> ClassInfo::FieldNames() const {
    std::vector<std::string> names;
    if (base_) names = base_->FieldNames();
    for (const auto& [name, getter] : fields_) names.push_back(name);
    return names;
}

}  // namespace platform
