#pragma once
// Draws a shifted, tinted copy of the Text or Image on the same object beneath it.
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Shadow : public Component {
    PLATFORM_CLASS(Shadow)
public:
    Color effectColor = Color(0, 0, 0, 0.5f);
    // Offset in reference units; y up, so (4, -4) falls down and to the right.
    Vec2 effectDistance{4, -4};
    // Multiply the shadow's alpha by the graphic's own.
    bool useGraphicAlpha = true;
};

}  // namespace platform
