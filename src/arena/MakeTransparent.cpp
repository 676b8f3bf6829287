/*
 * Switches a renderer between its own materials and a see-through set, touching it only when the
 * state changes. A window is not switched directly by its sequence's own judgement: it copies its
 * parent's isTransparent every half second, so it can trail the parent by about that long.
 */
#include "arena/MakeTransparent.h"

#include "arena/slimeCharacter.h"
#include "platform/ClassInfo.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"

namespace game {

const platform::ClassInfo& MakeTransparent::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<MakeTransparent>("MakeTransparent", &platform::Behaviour::StaticClass())
            .Field("isWindow", &MakeTransparent::isWindow)
            .Field("isTransparent", &MakeTransparent::isTransparent)
            .Field("_renderer", &MakeTransparent::_renderer)
            .Field("rb", &MakeTransparent::rb)
            .Field("p", &MakeTransparent::p)
            .Method("ResetGravity", &MakeTransparent::ResetGravity)
            .Build();
    return info;
}

void MakeTransparent::OnStart() {
    // Our obstacles keep their drawn mesh on a child, scaled to size under the unscaled
    // collider; that child's renderer is the obstacle's own.
    _renderer = object().GetComponent<platform::MeshRenderer>();
    if (!_renderer) _renderer = object().GetComponentInChildren<platform::MeshRenderer>();
    if (auto* r = _renderer.get()) {
        originalMats = r->materials();
        // One see-through entry per original material, so that every slot of the mesh is covered:
        // three materials give three entries.
        TransparentMats.assign(originalMats.size(), transparentMaterial);
    }
    rb = object().GetComponent<platform::Rigidbody>();
    // The string has to match the method name registered in StaticClass.
    if (rb) InvokeRepeating("ResetGravity", 1.f, 1.f);
    if (isWindow) {
        // The parent must be known before the sequence starts, since WindowTransparent ends at
        // once without one.
        if (auto* parent = object().parent()) p = parent->GetComponent<MakeTransparent>();
        StartSequence(WindowTransparent());
    }
}

void MakeTransparent::_makeTransparent(bool transparent) {
    auto* r = _renderer.get();
    // Without a renderer the flag does not change either, so windows copying this object see no
    // switch.
    if (!r) return;
    if (transparent && !isTransparent) {
        isTransparent = true;
        r->setMaterials(TransparentMats);
    } else if (!transparent && isTransparent) {
        isTransparent = false;
        r->setMaterials(originalMats);
    }
}

platform::Sequence MakeTransparent::WindowTransparent() {
    if (!p) co_return;
    for (;;) {
        slimeCharacter* player = slimeCharacter::Player.get();
        // Ends the polling for good; the window keeps whichever materials it has at that moment.
        if (player && player->IsGameOver) co_return;
        if (auto* parent = p.get()) _makeTransparent(parent->isTransparent);
        co_await platform::WaitSeconds(0.5f);
    }
}

void MakeTransparent::ResetGravity() {
    if (auto* body = rb.get()) {
        platform::Vec3 at = body->position();
        // A lift of 0.01 units per call, with x and z kept; only the position is written here.
        at.y += 0.01f;
        body->setPosition(at);
    }
}

}  // namespace game
