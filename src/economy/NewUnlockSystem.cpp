#include "economy/NewUnlockSystem.h"

#include "core/GameContext.h"
#include "core/SaveKeys.h"
#include "platform/ClassInfo.h"
#include "platform/StaticReset.h"

namespace game {

NewUnlockSystem* NewUnlockSystem::Instance = nullptr;
static platform::StaticReset resetNewUnlockSystem([] { NewUnlockSystem::Instance = nullptr; });

const platform::ClassInfo& NewUnlockSystem::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<NewUnlockSystem>("NewUnlockSystem", &platform::Behaviour::StaticClass())
            .Method("SetupLevelComplete", &NewUnlockSystem::SetupLevelComplete)
            .Method("UnlockSkin", &NewUnlockSystem::UnlockSkin)
            .Build();
    return info;
}

void NewUnlockSystem::OnCreate() { Instance = this; }

void NewUnlockSystem::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void NewUnlockSystem::SetupLevelComplete() {
    auto& prefs = PrefsOf(engine());
    [[maybe_unused]] const int lastSkin = Read(prefs, SaveKeys::LastSkinUnlockedLC);
    [[maybe_unused]] const float lastFill = Read(prefs, SaveKeys::LastFillProgLC);
}

void NewUnlockSystem::UnlockSkin() {}

}  // namespace game
