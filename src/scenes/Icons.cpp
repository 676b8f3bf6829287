#include "scenes/Icons.h"

#include <algorithm>
#include <cmath>

#include "arena/SlimeLook.h"
#include "core/Content.h"
#include "content/Models.h"
#include "scenes/SceneKit.h"
#include "platform/render/MeshPicture.h"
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
    float shade = 1.f - 0.28f * Smoothstep(0.78f, 0.8f, r);                     // darker rim
    shade *= 1.f - 0.18f * (1.f - Smoothstep(0.f, 0.04f, std::abs(r - 0.6f)));  // engraved ring
    // A picture cannot be brighter than its tint, so the glint is a spot the rim does not darken.
    return shade * (1.f + 0.25f * Smoothstep(0.3f, 0.f, glm::length(q - Vec2(-0.3f, 0.35f))));
}

float Skull(Vec2 q) {
    float d = std::min(sdf::Circle(q, {0, 0.15f}, 0.78f), sdf::RoundBox(q, {0, -0.55f}, {0.42f, 0.3f}, 0.1f));
    d = std::max(d, -sdf::Circle(q, {-0.3f, 0.12f}, 0.2f));  // eye holes
    d = std::max(d, -sdf::Circle(q, {0.3f, 0.12f}, 0.2f));
    d = std::max(d, -sdf::Triangle(q, {-0.1f, -0.25f}, {0.1f, -0.25f}, {0, -0.05f}));  // nose
    d = std::max(d, -sdf::Box(q, {-0.14f, -0.72f}, {0.035f, 0.14f}));                  // teeth gaps
    d = std::max(d, -sdf::Box(q, {0.14f, -0.72f}, {0.035f, 0.14f}));
    return d;
}

float Crown(Vec2 q) {
    float d = sdf::Box(q, {0, -0.55f}, {0.85f, 0.22f});
    d = std::min(d, sdf::Triangle(q, {-0.85f, -0.4f}, {-0.25f, -0.4f}, {-0.8f, 0.55f}));
    d = std::min(d, sdf::Triangle(q, {-0.45f, -0.4f}, {0.45f, -0.4f}, {0, 0.75f}));
    d = std::min(d, sdf::Triangle(q, {0.25f, -0.4f}, {0.85f, -0.4f}, {0.8f, 0.55f}));
    for (const Vec2 tip : {Vec2(-0.8f, 0.6f), Vec2(0, 0.8f), Vec2(0.8f, 0.6f)})
        d = std::min(d, sdf::Circle(q, tip, 0.12f));
    return d;
}

// Skin pictures are bigger than the icons: the shop, the prize panels and the unlock bar show
// them large.
constexpr int kSkinPixels = 192;

platform::SpriteImage PaintSkin(const SkinRecord& skin) {
    const platform::Color body = ToColor(skin.bodyColor);
    std::vector<platform::RenderPart> parts;
    SlimeLook::AddFace(parts, skin.eyes, ToColor(skin.trailColor), 1.f, platform::Vec2(0), 0.f);
    const auto pattern = SlimeLook::PatternParts(skin.pattern, ToColor(skin.patternColor));
    parts.insert(parts.end(), pattern.begin(), pattern.end());
    // The parts the rounds draw as spheres over the body, as geometry of their own colours.
    platform::MeshGeometry details;
    for (const auto& p : parts) {
        const platform::Color c = p.color;
        details.AddSphere(p.offset, p.size * 0.5f,
                          platform::Vec4(std::min(c.r, 1.f), std::min(c.g, 1.f), std::min(c.b, 1.f), 1.f), 6, 10);
    }
    std::vector<platform::PictureMesh> meshes;
    meshes.push_back({&models::SlimeBody()->geometry(), platform::Mat4(1.f), body, 0.8f});
    meshes.push_back({&details, platform::Mat4(1.f), platform::Color::White(), 0.6f});
    const auto hat = models::Hat(skin.hat);
    if (hat) meshes.push_back({&hat->geometry(), platform::Mat4(1.f), ToColor(skin.hatColor), 0.4f});
    platform::PictureView view;
    view.forward = {-0.25f, -0.4f, -1.f};  // from the front, a little above and to the side
    view.light = {0.5f, -0.8f, -0.6f};
    view.ambient = 0.5f;
    return platform::PaintMeshes(kSkinPixels, meshes, view);
}

}  // namespace

std::string SkinSprite(int skinId) { return "skin" + std::to_string(skinId); }

void RegisterSkinIcons(platform::Engine& engine, const Content& content) {
    auto& sprites = platform::SpriteLibrary::Of(engine);
    for (const SkinRecord& skin : content.skins.skins)
        sprites.AddPainted(SkinSprite(skin.id), [skin] { return PaintSkin(skin); });
}

void RegisterIcons(platform::Engine& engine) {
    auto& sprites = platform::SpriteLibrary::Of(engine);
    sprites.Add("coin", platform::PaintSprite(kIconPixels, Coin, CoinShade));
    sprites.Add("skull", platform::PaintSprite(kIconPixels, Skull));
    sprites.Add("crown", platform::PaintSprite(kIconPixels, Crown));
}

}  // namespace game
