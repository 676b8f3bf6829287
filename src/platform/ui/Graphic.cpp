/*
 * Works out how the CanvasGroups on an object and its ancestors combine, and registers the fields
 * of Graphic and CanvasGroup. The group queries climb the parent chain on every call and cache
 * nothing, so a changed group or a new parent counts at the next call. Disabled groups are skipped
 * throughout.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/ClassInfo.h"
#include "platform/SceneObject.h"
#include "platform/ui/CanvasGroup.h"

namespace platform {

const ClassInfo& Graphic::StaticClass() {
    static const ClassInfo info = ClassBuilder<Graphic>("Graphic", &Component::StaticClass())
                                      .Field("color", &Graphic::color)
                                      .Field("raycastTarget", &Graphic::raycastTarget)
                                      .Build();
    return info;
}

const ClassInfo& CanvasGroup::StaticClass() {
    static const ClassInfo info = ClassBuilder<CanvasGroup>("CanvasGroup", &Component::StaticClass())
                                      .Field("alpha", &CanvasGroup::alpha)
                                      .Field("interactable", &CanvasGroup::interactable)
                                      .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
                                      .Build();
    return info;
}

float GroupAlpha(const SceneObject& object) {
    float alpha = 1;
    // The walk includes the object itself: a group at 0.5 there and one at 0.5 on its parent give
    // 0.25.
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const auto* g : o->GetComponents<CanvasGroup>())
            if (g->enabled()) alpha *= std::clamp(g->alpha, 0.f, 1.f);
    return alpha;
}

bool GroupInteractable(const SceneObject& object) {
    // One enabled group that says no settles it; a group lower down cannot switch interaction back
    // on.
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const auto* g : o->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->interactable) return false;
    return true;
}

bool GroupBlocksRaycasts(const SceneObject& object) {
    for (const SceneObject* o = &object; o; o = o->parent())
        for (const auto* g : o->GetComponents<CanvasGroup>())
            if (g->enabled() && !g->blocksRaycasts) return false;
    return true;
}

float Graphic::visibleAlpha() const { return std::clamp(color.a, 0.f, 1.f) * GroupAlpha(object()); }

}  // namespace platform
