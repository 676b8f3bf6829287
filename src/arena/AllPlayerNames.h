#pragma once
// The pool of bot names of a play scene; each name is handed out once.
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/EngineSlot.h"

namespace game {

class AllPlayerNames : public platform::Behaviour {
    PLATFORM_CLASS(AllPlayerNames)
public:
    static platform::EngineSlot<AllPlayerNames> i;

    std::vector<std::string> Names;

    void OnCreate() override;
    void OnDestroy() override;
    std::string getUniqueName();
};

}  // namespace game
