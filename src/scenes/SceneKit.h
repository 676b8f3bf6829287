#pragma once
// Small building blocks the scene builders share: colours from content, boxes from a plan,
// UI elements on the reference canvas.
#include <string>
#include <utility>

#include "core/CityPlan.h"
#include "platform/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {
class Canvas;
class Image;
class Text;
class Button;
}  // namespace platform

namespace game {

// Anchor points on a parent's rectangle, for placing UI: x from the left edge, y from the bottom.
inline constexpr platform::Vec2 kTopLeft{0, 1}, kTop{0.5f, 1}, kTopRight{1, 1}, kLeft{0, 0.5f}, kCenter{0.5f, 0.5f},
    kBottom{0.5f, 0};

class ButtonAnimation;

platform::Color ToColor(const Rgba& c);
platform::Vec3 ToVec3(const glm::vec3& v);

// The mesh that best draws a prop or mover kind name ("bench", "pine_tree", "sedan").
platform::MeshPtr MeshForKind(const std::string& kind);

// A material of one colour, shared by every object of that colour.
platform::MaterialPtr ColorMaterial(platform::Engine& engine, const Rgba& color, float gloss = 0.2f);

// An object at the plan box's place (bottom-centre position, yaw), unscaled, with a child
// "Mesh" drawn at the box's size. Returns the unscaled object.
platform::SceneObject& BuildBox(platform::Engine& engine, platform::SceneObject* parent, const PlanBox& box,
                                platform::MeshPtr mesh, platform::MaterialPtr material);
inline platform::SceneObject& BuildBox(platform::Engine& engine, platform::SceneObject* parent, const PlanBox& box,
                                       platform::PrimitiveMesh mesh, platform::MaterialPtr material) {
    return BuildBox(engine, parent, box, platform::Mesh::Get(mesh), std::move(material));
}

// --- UI on the 1080 x 1920 reference canvas ---
platform::SceneObject& MakeCanvas(platform::Engine& engine, const std::string& name, int sortOrder = 0);
// A UI element anchored at anchor (0..1 each axis) of its parent, its pivot at the anchor,
// offset by position (reference units), of the given size.
platform::SceneObject& MakeUi(platform::Engine& engine, platform::SceneObject& parent, const std::string& name,
                              platform::Vec2 anchor, platform::Vec2 position, platform::Vec2 size);
platform::Text& MakeLabel(platform::Engine& engine, platform::SceneObject& parent, const std::string& name,
                          platform::Vec2 anchor, platform::Vec2 position, platform::Vec2 size, const std::string& text,
                          float fontSize, platform::Color color = platform::Color::White(), bool bold = true);
platform::Image& MakeImage(platform::Engine& engine, platform::SceneObject& parent, const std::string& name,
                           platform::Vec2 anchor, platform::Vec2 position, platform::Vec2 size,
                           const std::string& sprite, platform::Color color);
platform::Button& MakeButton(platform::Engine& engine, platform::SceneObject& parent, const std::string& name,
                             platform::Vec2 anchor, platform::Vec2 position, platform::Vec2 size,
                             const std::string& caption, platform::Color color);
// Every button MakeButton makes sinks while it is held and plays "Tap" when let go: its
// ButtonAnimation is bound to the button's press and release.
ButtonAnimation& AnimatePresses(platform::Button& button);

}  // namespace game
