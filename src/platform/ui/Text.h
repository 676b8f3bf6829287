#pragma once
// A screen-space text label. Sizes are in reference units; long lines wrap at the width of
// the label's rectangle, and "\n" breaks a line.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextStyle.h"

namespace platform {

class Text : public Graphic {
    PLATFORM_CLASS(Text)
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 40;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool bold = false;
    bool wrap = true;
    // A dark rim around the glyphs, which keeps labels readable over the busy city.
    bool outline = false;
    Color outlineColor = Color(0, 0, 0, 0.85f);
    float outlineWidth = 3;
};

}  // namespace platform
