#pragma once
// The device vibration, behind the "vibrations" setting (1 means switched off).
// Callers go through GameMode::Vibrate, which adds the 0.2 s guard.

namespace game {

class Vibration {
public:
    static void Vibrate(long milliseconds);
};

}  // namespace game
