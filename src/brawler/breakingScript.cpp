/*
 * Polls two keys each frame: A keeps absorb set while held, and G starts a growth tween. The
 * trigger handler reads absorb to decide whether a touching object tagged Deb is pulled in and
 * shrunk to nothing.
 */
#include "brawler/breakingScript.h"

#include "platform/BuildFlags.h"
#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenSystem.h"

namespace game {

const platform::ClassInfo& breakingScript::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<breakingScript>("breakingScript", &platform::Behaviour::StaticClass())
            .Field("absorb", &breakingScript::absorb)
            .Build();
    return info;
}

void breakingScript::OnUpdate() {
    // Both keys are development aids; a release build reads neither.
    auto& in = engine().input();
    absorb = platform::kDevelopmentBuild && in.GetKey("A");
    if (platform::kDevelopmentBuild && in.GetKeyDown("G")) grow(nullptr);
}

void breakingScript::grow(platform::SceneObject* /*debri*/) {
    // The target is the current scale plus a step, so a second tween started midway would aim from
    // a half-grown size; the shared id prevents that.
    if (engine().tweens().IsTweening(kGrowId)) return;
    engine()
        .tweens()
        .Scale(transform(), transform().localScale() + platform::Vec3(kGrowStep), 0.3f)
        .SetEase(ease)
        .SetId(kGrowId);
}

void breakingScript::OnTriggerBegin(platform::Collider& other) {
    if (!absorb || !other.object().CompareTag("Deb")) return;
    platform::SceneObject& piece = other.object();
    // The body is stopped and removed before the tweens start, so physics does not move the piece
    // against them.
    if (auto* body = piece.GetComponent<platform::Rigidbody>()) {
        body->setVelocity(platform::Vec3(0));
        engine().Destroy(body);
    }
    if (auto* mesh = piece.GetComponent<platform::MeshCollider>()) mesh->setEnabled(false);
    // As a child, the piece has the absorber's origin as its local zero, so the move below ends
    // there even if the absorber travels meanwhile.
    piece.SetParent(&object(), true);
    engine().tweens().LocalMove(piece.transform(), platform::Vec3(0), 0.3f);
    engine().tweens().Scale(piece.transform(), platform::Vec3(0), 0.35f).SetEase(ease2);
}

}  // namespace game
