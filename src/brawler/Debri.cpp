/*
 * Moves a collected piece by hand instead of by physics. Once collect has removed the rigid body
 * and made the mesh collider a trigger, OnUpdate carries the piece towards its target, and
 * touching an object tagged Player starts the shrink that ends in its destruction.
 */
#include "brawler/Debri.h"

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/tween/TweenSystem.h"

namespace game {

const platform::ClassInfo& Debri::StaticClass() {
    static const platform::ClassInfo info = platform::ClassBuilder<Debri>("Debri", &platform::Behaviour::StaticClass())
                                                .Field("Target", &Debri::Target)
                                                .Field("smoothness", &Debri::smoothness)
                                                .Field("piclable", &Debri::piclable)
                                                .Build();
    return info;
}

// The body goes because physics would otherwise compete with the position set in OnUpdate. A null
// target leaves the piece in place but still collectable by touch.
void Debri::collect(platform::SceneObject* _target) {
    piclable = true;
    if (auto* body = object().GetComponent<platform::Rigidbody>()) {
        body->setVelocity(platform::Vec3(0));
        engine().Destroy(body);
    }
    if (auto* mesh = object().GetComponent<platform::MeshCollider>()) mesh->setIsTrigger(true);
    Target = _target;
    homing_ = _target != nullptr;
}

void Debri::OnUpdate() {
    auto* target = Target.get();
    if (!target) {
        // A target that is gone leaves the piece where it is.
        homing_ = false;
        return;
    }
    const platform::Vec3 at = transform().position();
    const platform::Vec3 to = target->transform().position();
    if (at == to) return;
    const platform::Vec3 delta = to - at;
    const float step = smoothness * engine().time().deltaTime;
    const float distance = glm::length(delta);
    // The step is capped so the piece cannot overshoot: at speed 20 and a 0.02 second frame it
    // moves 0.4, and from 0.3 away it lands exactly.
    transform().setPosition(distance <= step ? to : at + delta * (step / distance));
}

void Debri::OnTriggerBegin(platform::Collider& other) {
    if (!piclable || shrinking_ || !other.object().CompareTag("Player")) return;
    shrinking_ = true;
    platform::Ref<platform::SceneObject> self = &object();
    engine().tweens().Scale(transform(), platform::Vec3(0), kShrinkSeconds).OnComplete([self] {
        if (auto* o = self.get()) o->engine().Destroy(o);
    });
}

}  // namespace game
