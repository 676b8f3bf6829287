#pragma once
// Watching the round just played again. A front-end that keeps each round's replay provides
// RoundReplays; without one (a plain headless run, the tests) the result panel's button is
// there but has nothing to play, and a press says so.
#include <string>

#include "platform/Engine.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace game {

class RoundReplays {
public:
    virtual ~RoundReplays() = default;
    // Plays the last round's replay once this frame is done; false with a one-line reason
    // when there is none, or it cannot be read or played with this game.
    virtual bool Watch(std::string* why) = 0;
};

// On the result panel: shows its button while the panel offers a way on (Next or Retry), and
// a press plays the round's replay. Watching a won round counts as going on: the level is
// banked first, as Next would, so nothing the round earned is lost.
class WatchReplayButton : public platform::Behaviour {
    PLATFORM_CLASS(WatchReplayButton)
public:
    platform::Ref<platform::Button> button;
    platform::Ref<platform::Button> next, retry;
    platform::Ref<platform::Text> caption;
    std::string unavailableCaption;  // shown on the button when there is nothing to watch
    // Where the button sits beside Next (clear of the unlock offer's way out) and above Retry,
    // which stands alone.
    platform::Vec2 besideNext{0, 0}, aboveRetry{0, 0};

    void OnLateUpdate() override;
    // The press. False when nothing plays: the reason goes to the log and the button says so.
    bool Watch();
};

}  // namespace game
