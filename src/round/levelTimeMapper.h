#pragma once
// A plain level-time counter for development: it counts seconds down and writes what is left
// to the debug log. Nothing else reads it.
#include "platform/Engine.h"

namespace game {

class levelTimeMapper : public platform::Behaviour {
    PLATFORM_CLASS(levelTimeMapper)
public:
    void OnStart() override;

    // Counts t seconds, or _time when t is 0.
    void mappTime(int t);
    platform::Sequence startTimer(int _t);

    int _time = 0;
    bool autoStart = false;
};

}  // namespace game
