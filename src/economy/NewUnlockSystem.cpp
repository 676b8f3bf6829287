/*
 * Claims the static Instance slot on creation and releases it on destruction, so the object can be
 * reached through Instance in between. Its two public actions are also registered by name in the
 * class info.
 */
#include "economy/NewUnlockSystem.h"

#include "core/GameContext.h"
#include "core/SaveKeys.h"
#include "platform/ClassInfo.h"

namespace game {

platform::EngineSlot<NewUnlockSystem> NewUnlockSystem::Instance;

const platform::ClassInfo& NewUnlockSystem::StaticClass() {
    // Built once, on the first call; later calls return the same object.
    static const platform::ClassInfo info =
        platform::ClassBuilder<NewUnlockSystem>("NewUnlockSystem", &platform::Behaviour::StaticClass())
            .Method("SetupLevelComplete", &NewUnlockSystem::SetupLevelComplete)
            .Method("UnlockSkin", &NewUnlockSystem::UnlockSkin)
            .Build();
    return info;
}

void NewUnlockSystem::OnCreate() { Instance.Claim(this); }

void NewUnlockSystem::OnDestroy() { Instance.Release(this); }

void NewUnlockSystem::SetupLevelComplete() {
    auto& prefs = PrefsOf(engine());
    [[maybe_unused]] const int lastSkin = Read(prefs, SaveKeys::LastSkinUnlockedLC);
    [[maybe_unused]] const float lastFill = Read(prefs, SaveKeys::LastFillProgLC);
}

void NewUnlockSystem::UnlockSkin() {}

}  // namespace game
