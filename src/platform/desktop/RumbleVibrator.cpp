#include "platform/desktop/RumbleVibrator.h"

#include <SDL.h>

#include <algorithm>

#include "platform/desktop/DesktopInput.h"

namespace platform::desktop {

void RumbleVibrator::Buzz(int milliseconds) {
    SDL_GameController* controller = input_.controller();
    if (!controller) return;
    // A phone's short taps (15-30 ms) are too short to feel on a controller motor.
    const Uint32 length = static_cast<Uint32>(std::clamp(milliseconds, 40, 2000));
    SDL_GameControllerRumble(controller, 0x8000, 0xC000, length);
}

}  // namespace platform::desktop
