/*
 * Makes objects tagged Obs see-through while they overlap this object's trigger and restores them
 * when the overlap ends; those without a MakeTransparent component are ignored.
 */
#include "arena/CameraCollusion.h"

#include "arena/MakeTransparent.h"
#include "platform/ClassInfo.h"
#include "platform/physics/Collider.h"

namespace game {

const platform::ClassInfo& CameraCollusion::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<CameraCollusion>("CameraCollusion", &platform::Behaviour::StaticClass()).Build();
    return info;
}

void CameraCollusion::OnTriggerStay(platform::Collider& other) {
    if (!other.object().CompareTag("Obs")) return;
    auto* obstacle = other.object().GetComponent<MakeTransparent>();
    // Stay can arrive repeatedly during one overlap, so the flag check avoids asking for the
    // switch again once it is set.
    if (obstacle && !obstacle->isTransparent) obstacle->_makeTransparent(true);
}

void CameraCollusion::OnTriggerEnd(platform::Collider& other) {
    if (!other.object().CompareTag("Obs")) return;
    if (auto* obstacle = other.object().GetComponent<MakeTransparent>()) obstacle->_makeTransparent(false);
}

}  // namespace game
