/*
 * Counts seconds down in a sequence that logs each step and stores the remainder in _time, which
 * is therefore both the default starting value and the running state.
 */
#include "round/levelTimeMapper.h"

#include <string>

#include "platform/ClassInfo.h"
#include "platform/Log.h"

namespace game {

const platform::ClassInfo& levelTimeMapper::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<levelTimeMapper>("levelTimeMapper", &platform::Behaviour::StaticClass())
            .Field("_time", &levelTimeMapper::_time)
            .Field("autoStart", &levelTimeMapper::autoStart)
            .Build();
    return info;
}

void levelTimeMapper::OnStart() {
    if (autoStart) mappTime(_time);
}

void levelTimeMapper::mappTime(int t) { StartSequence(startTimer(t == 0 ? _time : t)); }

platform::Sequence levelTimeMapper::startTimer(int t) {
    // A start of 3 logs 2, 1 and 0, then the closing line. Zero or less skips the loop and goes
    // straight to that line.
    while (t > 0) {
        co_await platform::WaitSeconds(1.f);
        --t;
        platform::log::Line("Level Time remaining  " + std::to_string(t));
        _time = t;
    }
    platform::log::Line(".......Level Time Over........  " + std::to_string(t));
    _time = t;
}

}  // namespace game
