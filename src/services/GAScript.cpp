#include "services/GAScript.h"

#include "platform/ClassInfo.h"
#include "platform/StaticReset.h"

namespace game {

GAScript* GAScript::i = nullptr;
static platform::StaticReset resetGAScript([] { GAScript::i = nullptr; });

const platform::ClassInfo& GAScript::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<GAScript>("GAScript", &platform::Behaviour::StaticClass()).Build();
    return info;
}

void GAScript::OnCreate() {
    if (i) {
        engine().Destroy(&object());
        return;
    }
    i = this;
    engine().DontDestroyOnLoad(object());
}

void GAScript::OnDestroy() {
    if (i == this) i = nullptr;
}

}  // namespace game
