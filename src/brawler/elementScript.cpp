/*
 * Ends an orb in one of two ways, chosen by the caller. Both destroy the orb's object, but
 * gotCollected first detaches its burst effect, plays it and schedules its removal.
 */
#include "brawler/elementScript.h"

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenSystem.h"

namespace game {

const platform::ClassInfo& elementScript::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<elementScript>("elementScript", &platform::Behaviour::StaticClass())
            .Field("elementType", &elementScript::elementType)
            .Field("notElement", &elementScript::notElement)
            .Method("gotCollected", &elementScript::gotCollected)
            .Method("wrong", &elementScript::wrong)
            .Build();
    return info;
}

void elementScript::gotCollected() {
    if (auto* burst = burstEffect.get()) {
        // The burst stays behind where the orb was, and goes once it has played out.
        platform::SceneObject& left = burst->object();
        // The burst must leave the orb before the orb is destroyed at the end of this method, or
        // it would go with its parent.
        left.SetParent(nullptr, true);
        burst->Play();
        // The callback runs kBurstLifetime later, when the object may already be gone, so it holds
        // a Ref and checks it.
        platform::Ref<platform::SceneObject> gone = &left;
        engine()
            .tweens()
            .Sequence()
            .AppendInterval(kBurstLifetime)
            .AppendCallback([gone] {
                if (auto* o = gone.get()) o->engine().Destroy(o);
            })
            .SetTarget(&left);
    }
    engine().Destroy(&object());
}

void elementScript::wrong() { engine().Destroy(&object()); }

}  // namespace game
