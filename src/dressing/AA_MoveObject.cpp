/*
 * While the press flag is set, each fixed step copies the target's position, but not its rotation,
 * to the moved object; after release it is no longer repositioned here.
 */
#include "dressing/AA_MoveObject.h"

#include "platform/ClassInfo.h"

namespace game {

const platform::ClassInfo& AA_MoveObject::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<AA_MoveObject>("AA_MoveObject", &platform::Behaviour::StaticClass())
            .Field("moveObject", &AA_MoveObject::moveObject)
            .Field("target", &AA_MoveObject::target)
            .Field("move", &AA_MoveObject::move)
            .Method("OnPointerDown", &AA_MoveObject::OnPointerDown)
            .Method("OnPointerUp", &AA_MoveObject::OnPointerUp)
            .Build();
    return info;
}

void AA_MoveObject::OnFixedUpdate() {
    auto* o = moveObject.get();
    auto* t = target.get();
    // Nothing moves unless both references resolve.
    if (move && o && t) o->transform().setPosition(t->transform().position());
}

}  // namespace game
