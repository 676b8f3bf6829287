#pragma once
// Kept for scenes that carry it; it does nothing.
#include "platform/Engine.h"

namespace game {

class UnlockManager : public platform::Behaviour {
    PLATFORM_CLASS(UnlockManager)
};

}  // namespace game
