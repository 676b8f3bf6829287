#include "content/scenes/Icons.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Sprite.h"

namespace game {

namespace {

using platform::Vec2;
namespace sdf = platform::sdf;

// Big enough to stay crisp on the largest icons of the 1080 x 1920 layout; mipmaps shrink it.
constexpr int kIconPixels = 128;

float Smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

float Coin(Vec2 q) { return sdf::Circle(q, {0, 0}, 1.f); }

float CoinShade(Vec2 q) {
    const float r = glm::length(q);
    float shade = 1.f - 0.28f * Smoothstep(0.78f, 0.8f, r);                      // darker rim
    shade *= 1.f - 0.18f * (1.f - Smoothstep(0.f, 0.04f, std::abs(r - 0.6f)));  // engraved ring
    // A picture cannot be brighter than its tint, so the glint is a spot the rim does not darken.
    return shade * (1.f + 0.25f * Smoothstep(0.3f, 0.f, glm::length(q - Vec2(-0.3f, 0.35f))));
}

float Skull(Vec2 q) {
    float d = std::min(sdf::Circle(q, {0, 0.15f}, 0.78f), sdf::RoundBox(q, {0, -0.55f}, {0.42f, 0.3f}, 0.1f));
    d = std::max(d, -sdf::Circle(q, {-0.3f, 0.12f}, 0.2f));  // eye holes
    d = std::max(d, -sdf::Circle(q, {0.3f, 0.12f}, 0.2f));
    d = std::max(d, -sdf::Triangle(q, {-0.1f, -0.25f}, {0.1f, -0.25f}, {0, -0.05f}));  // nose
    d = std::max(d, -sdf::Box(q, {-0.14f, -0.72f}, {0.035f, 0.14f}));               // teeth gaps
    d = std::max(d, -sdf::Box(q, {0.14f, -0.72f}, {0.035f, 0.14f}));
    return d;
}

float Crown(Vec2 q) {
    float d = sdf::Box(q, {0, -0.55f}, {0.85f, 0.22f});
    d = std::min(d, sdf::Triangle(q, {-0.85f, -0.4f}, {-0.25f, -0.4f}, {-0.8f, 0.55f}));
    d = std::min(d, sdf::Triangle(q, {-0.45f, -0.4f}, {0.45f, -0.4f}, {0, 0.75f}));
    d = std::min(d, sdf::Triangle(q, {0.25f, -0.4f}, {0.85f, -0.4f}, {0.8f, 0.55f}));
    for (const Vec2 tip : {Vec2(-0.8f, 0.6f), Vec2(0, 0.8f), Vec2(0.8f, 0.6f)}) d = std::min(d, sdf::Circle(q, tip, 0.12f));
    return d;
}

}  // namespace

void RegisterIcons(platform::Engine& engine) {
    auto& sprites = platform::SpriteLibrary::Of(engine);
    sprites.Add("coin", platform::PaintSprite(kIconPixels, Coin, CoinShade));
    sprites.Add("skull", platform::PaintSprite(kIconPixels, Skull));
    sprites.Add("crown", platform::PaintSprite(kIconPixels, Crown));
}

}  // namespace game
