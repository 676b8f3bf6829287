/*
 * Copies the target's visibility in the hierarchy onto each direct child at every late update,
 * with an empty target counting as hidden.
 */
#include "round/ShowWith.h"

#include "platform/ClassInfo.h"

namespace game {

const platform::ClassInfo& ShowWith::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<ShowWith>("ShowWith", &platform::Behaviour::StaticClass())
            .Field("target", &ShowWith::target)
            .Build();
    return info;
}

void ShowWith::OnLateUpdate() {
    const auto* shown = target.get();
    const bool show = shown && shown->activeInHierarchy();
    // The object itself is left alone, and SetActive is called only on a child whose state
    // differs.
    for (const auto& child : object().children())
        if (child->activeSelf() != show) child->SetActive(show);
}

}  // namespace game
