#pragma once
// Keeps the names beside the off-screen arrows readable: upright, inside the safe margin of
// the canvas, and never stacked on each other when several rivals lie the same way.
#include "platform/Engine.h"

namespace game {

class ArrowNames : public platform::Behaviour {
    PLATFORM_CLASS(ArrowNames)
public:
    // Distance kept from every canvas edge, in reference units.
    float safeMargin = 16;
    // Room left between two names.
    float gap = 4;

    void OnLateUpdate() override;
};

}  // namespace game
