#pragma once
// A behaviour that scenes carry beside GAScript; it has no fields and does nothing.
#include "platform/Engine.h"

namespace game {

class Analytics : public platform::Behaviour {
    PLATFORM_CLASS(Analytics)
};

}  // namespace game
