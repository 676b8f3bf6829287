/*
 * Registers Selectable, answers whether it may be pressed now, and finds the graphic that stands
 * for it.
 */
#include "platform/ui/Selectable.h"

#include "platform/ClassInfo.h"
#include "platform/SceneObject.h"
#include "platform/ui/Graphic.h"

namespace platform {

const ClassInfo& Selectable::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<Selectable>("Selectable", &Component::StaticClass())
            .Field("interactable", &Selectable::interactable)
            .Computed("isInteractable", [](const Selectable& s) { return s.IsInteractable(); })
            .Build();
    return info;
}

bool Selectable::IsInteractable() const {
    // Worked out afresh on each call; the walk up the parents comes last and runs only when the
    // part's own tests pass.
    return interactable && isActiveAndEnabled() && !destroyPending() && GroupInteractable(object());
}

Graphic* Selectable::graphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return object().GetComponent<Graphic>();
}

}  // namespace platform
