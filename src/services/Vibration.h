#pragma once
// The device vibration, behind the "vibrations" setting (1 means switched off).
// Callers go through GameMode::Vibrate, which adds the 0.2 s guard.

namespace platform {
class Engine;
}

namespace game {

class Vibration {
public:
    static void Vibrate(platform::Engine& engine, long milliseconds);
};

}  // namespace game
