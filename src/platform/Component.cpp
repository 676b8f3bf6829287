/*
 * Holds what components share: the enabled flag, the root class table and the paths by which
 * inspection names objects. Changing the flag reaches the engine only when it alters whether the
 * component is really active.
 */
#include "platform/Component.h"

#include "platform/ClassInfo.h"
#include "platform/Engine.h"

namespace platform {

const ClassInfo& Component::StaticClass() {
    static const ClassInfo info = ClassBuilder<Component>("Component", nullptr)
                                      .Computed("enabled", [](const Component& c) { return c.enabled(); })
                                      .Build();
    return info;
}

Transform& Component::transform() const { return object_->transform(); }

std::string_view Component::typeName() const { return classInfo().name(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // The flag is already stored, so a component on an inactive object keeps the new setting
    // without the engine being told now.
    if (!object_ || !object_->activeInHierarchy() || destroyPending_) return;
    if (on)
        object_->engine().activate(*this);
    else
        object_->engine().deactivate(*this, false);
}

nlohmann::json InspectObjectPath(const SceneObject* object) {
    if (!object) return nullptr;
    return object->engine().PathOf(*object);
}

nlohmann::json InspectComponentPath(const Component* component) {
    if (!component) return nullptr;
    // Components on one object all yield that object's path.
    return InspectObjectPath(&component->object());
}

}  // namespace platform
