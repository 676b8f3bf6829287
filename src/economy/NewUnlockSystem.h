#pragma once
// The start of a second unlock bar that was never finished: it reads its two saved values
// and does nothing with them, and nothing calls it.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/EngineSlot.h"

namespace game {

class NewUnlockSystem : public platform::Behaviour {
    PLATFORM_CLASS(NewUnlockSystem)
public:
    struct Skins {
        int id = 0;
        std::string displaySprite;

        int Id() const { return id; }
        const std::string& DisplaySprite() const { return displaySprite; }
    };

    static platform::EngineSlot<NewUnlockSystem> Instance;

    std::vector<Skins> unlockData;

    void OnCreate() override;
    void OnDestroy() override;
    void SetupLevelComplete();
    void UnlockSkin();
};

}  // namespace game
