#pragma once
// Game time: scaled and unscaled frame time, the global time scale, the fixed physics step.
#include <cstdint>

namespace platform {

struct TimeState {
    double time = 0;          // scaled seconds the game has run
    double unscaledTime = 0;  // real seconds the game has run: it stands still while paused
    float deltaTime = 0;      // scaled length of this frame
    float unscaledDeltaTime = 0;
    // The real length of this frame even while the game is paused beneath an overlay, which
    // counts with it.
    float realDeltaTime = 0;
    float timeScale = 1;           // 1 normal, 0.1 slow motion, 0 paused
    float fixedDeltaTime = 0.02f;  // physics step in scaled seconds
    double fixedTime = 0;          // scaled time that physics has reached
    std::uint64_t frameCount = 0;
    // Longest frame the game logic is given, so a stall (a window drag, a breakpoint) does not
    // turn into one huge step.
    float maximumDeltaTime = 0.1f;
};

}  // namespace platform
