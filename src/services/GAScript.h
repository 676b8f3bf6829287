#pragma once
// The analytics anchor that lives for the whole run. The first copy keeps its object across
// scene loads; a copy authored in a later scene destroys its own object on creation.
#include "platform/Engine.h"
#include "platform/EngineSlot.h"

namespace game {

class GAScript : public platform::Behaviour {
    PLATFORM_CLASS(GAScript)
public:
    static platform::EngineSlot<GAScript, platform::SlotRule::FirstStays> i;

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace game
