#pragma once
// A UI rectangle showing a texture by name (a render target or a procedural look) with a
// uv window onto it. Unknown textures draw as the plain colour.
#include <string>

#include "platform/ui/Graphic.h"

namespace platform {

class RawImage : public Graphic {
    PLATFORM_CLASS(RawImage)
public:
    std::string texture;
    // x, y, width, height of the part of the texture shown, 0..1.
    Vec4 uvRect{0, 0, 1, 1};
};

}  // namespace platform
