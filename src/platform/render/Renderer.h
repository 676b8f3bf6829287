#pragma once
// Base of the components that draw something in the 3D scene. The data lives here, in the
// headless engine, so tests and the automation driver see it; a front-end draws it.
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Renderer : public Component {
    PLATFORM_CLASS(Renderer)
public:
    // Bounds of what is drawn, in the object's local space (before its scale).
    virtual Bounds localBounds() const { return Bounds{{0, 0, 0}, {1, 1, 1}}; }
};

}  // namespace platform
