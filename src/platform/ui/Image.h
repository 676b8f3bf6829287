#pragma once
// A coloured UI rectangle or sprite, optionally filled part-way (bars, radial timers).
//
// There are no image files: a sprite name picks a picture the game painted into the engine's
// SpriteLibrary (see Sprite.h), drawn as the largest centred square, or else one of a small
// built-in set of shapes drawn by the renderer; either is tinted by the colour. The shapes:
// "" or "rect" (plain rectangle), "rounded" (rounded rectangle, also "panel" and "button"),
// "circle", "ring", "knob" (shaded disc), "star", "arrow" (points up), "triangle", "tick",
// "cross", "lock", "heart", "speaker", "vibration". Unknown names draw as "rounded".
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

class Image : public Graphic {
    PLATFORM_CLASS(Image)
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    std::string sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial: where the fill starts, 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    // Keep the shape square (circles, stars) inside a non-square rectangle.
    bool preserveAspect = false;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount);

    // Whether the point uv (0..1 across the rectangle, y up) is inside the filled part.
    // Always true for Simple images. The renderer applies the same rule per pixel.
    bool FillCovers(Vec2 uv) const;

private:
    float fillAmount_ = 1;
};

}  // namespace platform
