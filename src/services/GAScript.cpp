/*
 * Ties one engine-wide slot to the object's lifetime: creation claims it and destruction releases
 * it.
 */
#include "services/GAScript.h"

#include "platform/ClassInfo.h"

namespace game {

platform::EngineSlot<GAScript, platform::SlotRule::FirstStays> GAScript::i;

const platform::ClassInfo& GAScript::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<GAScript>("GAScript", &platform::Behaviour::StaticClass()).Build();
    return info;
}

void GAScript::OnCreate() {
    if (!i.Claim(this)) {
        engine().Destroy(&object());
        // Without this return a refused copy would also be marked to outlive scene loads.
        return;
    }
    engine().DontDestroyOnLoad(object());
}

void GAScript::OnDestroy() { i.Release(this); }

}  // namespace game
