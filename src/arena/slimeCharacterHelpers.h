#pragma once
// Small scene helpers the slime's implementation files share: each tolerates an unset reference,
// since most of the slime's authored references are optional in a scene.
#include "platform/Engine.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game::slime_detail {

inline void SetActive(const platform::Ref<platform::SceneObject>& object, bool active) {
    if (auto* o = object.get()) o->SetActive(active);
}
template <class T>
void SetParentActive(const platform::Ref<T>& component, bool active) {
    if (auto* c = component.get())
        if (auto* parent = c->object().parent()) parent->SetActive(active);
}
inline platform::Image* ImageOnParentOf(const platform::Ref<platform::Text>& label) {
    if (auto* t = label.get())
        if (auto* parent = t->object().parent()) return parent->GetComponent<platform::Image>();
    return nullptr;
}

}  // namespace game::slime_detail
