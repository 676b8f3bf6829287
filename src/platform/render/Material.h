#pragma once
// A named surface look shared by any number of renderers: colour, see-through, glow, gloss.
//
// Materials are shared by pointer, so changing a material's colour changes every renderer that
// uses it; Renderer::material() gives a renderer its own copy when only one should change.
#include <memory>
#include <string>

#include "platform/Math.h"

namespace platform {

struct Material {
    std::string name;
    Color color = Color::White();
    // Added to the lit colour regardless of lighting (lit windows, glowing orbs). Alpha unused.
    Color emission = Color(0, 0, 0, 0);
    // 0 is chalk, 1 is polished: the size and strength of the highlight.
    float glossiness = 0.2f;
    // Drawn after the opaque scene with blending, its alpha taken from color.a.
    bool transparent = false;

    Material() = default;
    Material(std::string name_, Color color_, bool transparent_ = false)
        : name(std::move(name_)), color(color_), transparent(transparent_) {}

    float alpha() const { return color.a; }
    std::shared_ptr<Material> Clone(std::string newName) const;
    std::shared_ptr<Material> Clone() const { return Clone(name); }
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace platform
