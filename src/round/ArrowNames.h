#pragma once
// Keeps the names beside the off-screen arrows readable: upright, inside the safe margin of
// the canvas, never stacked on each other when several rivals lie the same way, and off the
// HUD panels (board, timer, score) so that neither hides the other.
#include <vector>

#include "platform/Engine.h"
#include "platform/ui/UiLayout.h"

namespace platform {
class UiRect;
}

namespace game {

class ArrowNames : public platform::Behaviour {
    PLATFORM_CLASS(ArrowNames)
public:
    // Distance kept from every canvas edge, in reference units.
    float safeMargin = 16;
    // Room left between two names.
    float gap = 4;
    // Panels of the HUD that arrows and names stay off; an arrow that would sit on one moves
    // just below it along the screen edge. Only the shown ones count.
    std::vector<platform::Ref<platform::SceneObject>> keepClear;

    void OnLateUpdate() override;

private:
    struct Name {
        platform::UiRect* rect;
        platform::UiBox box;
        platform::Vec2 at;         // its pivot on the canvas
        platform::UiLayout parent;  // its arrow's layout
        platform::UiLayout own;     // its own, as it was laid out
    };
    // Working lists, kept between frames so that a frame allocates nothing.
    std::vector<platform::UiBox> panels_, placed_;
    std::vector<Name> names_;
};

}  // namespace game
