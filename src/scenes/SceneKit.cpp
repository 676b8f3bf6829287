/*
 * Turns content data into world objects and UI for the scene builders. The world half picks a mesh
 * from a kind name, finds or creates a material by colour, and fits the two into a plan box. The
 * UI half builds in layers: an element gets its rectangle first, a label or image adds one
 * component to it, and a button is an image with a caption and press handlers. The UI makers
 * return references to what they just made, so callers adjust the result in place.
 */
#include "scenes/SceneKit.h"

#include <fmt/format.h>

#include "content/Models.h"
#include "core/GameContext.h"
#include "platform/render/MaterialLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "services/AudioManager.h"
#include "services/ButtonAnimation.h"

namespace game {

using platform::Color;
using platform::PrimitiveMesh;
using platform::Vec2;
using platform::Vec3;

Color ToColor(const Rgba& c) { return {c.r, c.g, c.b, c.a}; }
Vec3 ToVec3(const glm::vec3& v) { return {v.x, v.y, v.z}; }

// Matches parts of the name, case as written, and the first hit wins, so the order of the tests
// matters. "bush" contains "bus" and has to be tried before the vehicles to come out as a tree;
// "cabin" stops at "bin" and gets a cylinder. A name that matches nothing, the empty one included,
// becomes a box.
platform::MeshPtr MeshForKind(const std::string& kind) {
    auto has = [&](const char* part) { return kind.find(part) != std::string::npos; };
    if (has("tree") || has("oak") || has("pine") || has("bush")) return models::Tree();
    if (has("lamp")) return models::Lamp();
    if (has("hydrant")) return models::Hydrant();
    if (has("bench") || has("picnic")) return models::Bench();
    if (has("cone")) return platform::Mesh::Get(PrimitiveMesh::Cone);
    if (has("fountain") || has("pool") || has("bin") || has("planter") || has("tent") || has("gazebo") ||
        has("bandstand") || has("trampoline"))
        return platform::Mesh::Get(PrimitiveMesh::Cylinder);
    if (has("car") || has("taxi") || has("van") || has("truck") || has("pickup") || has("bus") || has("sedan"))
        return models::Car();
    if (has("man") || has("woman") || has("kid") || has("jogger") || has("walker") || has("elder") || has("gnome") ||
        has("statue"))
        return models::Person();
    if (has("house") || has("cottage") || has("barn") || has("tower") || has("kiosk") || has("booth"))
        return models::Building();
    return platform::Mesh::Get(PrimitiveMesh::Box);
}

// The library name is the colour, each channel rounded to 8 bits: 0.4 gives 102.5, cut to 102 and
// written 66. Gloss is not part of the name, so the first call for a colour settles it and later
// calls get that material whatever gloss they pass.
platform::MaterialPtr ColorMaterial(platform::Engine& engine, const Rgba& color, float gloss) {
    auto& library = platform::MaterialLibrary::Of(engine);
    const std::string name = fmt::format("Color_{:02x}{:02x}{:02x}{:02x}", static_cast<int>(color.r * 255.f + 0.5f),
                                         static_cast<int>(color.g * 255.f + 0.5f),
                                         static_cast<int>(color.b * 255.f + 0.5f),
                                         static_cast<int>(color.a * 255.f + 0.5f));
    if (auto found = library.Find(name)) return found;
    auto material = library.Create(name, ToColor(color), color.a < 1.f);
    material->glossiness = gloss;
    return material;
}

// The mesh must not be null: its bounds are read before it is moved into the renderer. An unnamed
// box takes its kind as the object's name.
platform::SceneObject& BuildBox(platform::Engine& engine, platform::SceneObject* parent, const PlanBox& box,
                                platform::MeshPtr mesh, platform::MaterialPtr material) {
    auto& object = engine.CreateObject(box.name.empty() ? box.kind : box.name, parent);
    object.setTag(box.tag);
    object.transform().setLocalPosition(ToVec3(box.position));
    object.transform().setLocalEulerAngles({0, box.yaw, 0});
    auto& model = engine.CreateObject("Mesh", &object);
    // A flat mesh has an extent of 0 on one axis; there the box's size is used as the scale, which
    // avoids dividing by zero.
    const Vec3 meshSize = mesh->bounds().size;
    const Vec3 size = ToVec3(box.size);
    // Meshes stand on their base or sit about their centre; either way, fill the box.
    const Vec3 scale(meshSize.x > 0 ? size.x / meshSize.x : size.x, meshSize.y > 0 ? size.y / meshSize.y : size.y,
                     meshSize.z > 0 ? size.z / meshSize.z : size.z);
    model.transform().setLocalScale(scale);
    // Puts the mesh's lowest point at the object's origin. A mesh 1 high about its centre, in a
    // box 3 high, has scale 3 and baseY -1.5, so the child moves up 1.5.
    const float baseY = mesh->bounds().min().y * scale.y;
    model.transform().setLocalPosition({0, -baseY, 0});
    model.AddComponent<platform::MeshRenderer>(std::move(mesh), std::move(material));
    return object;
}

platform::SceneObject& MakeCanvas(platform::Engine& engine, const std::string& name, int sortOrder) {
    auto& object = engine.CreateObject(name);
    object.AddComponent<platform::Canvas>()->sortOrder = sortOrder;
    return object;
}

// With both anchors and the pivot on one point, offsets run between matching corners or edges:
// anchor {1, 1} and position {-30, -29} put the element's top right corner 30 left of and 29 below
// its parent's.
platform::SceneObject& MakeUi(platform::Engine& engine, platform::SceneObject& parent, const std::string& name,
                              Vec2 anchor, Vec2 position, Vec2 size) {
    auto& object = engine.CreateObject(name, &parent);
    auto* rect = object.AddComponent<platform::UiRect>();
    rect->anchorMin = anchor;
    rect->anchorMax = anchor;
    rect->pivot = anchor;
    rect->sizeDelta = size;
    rect->setAnchoredPosition(position);
    return object;
}

platform::Text& MakeLabel(platform::Engine& engine, platform::SceneObject& parent, const std::string& name, Vec2 anchor,
                          Vec2 position, Vec2 size, const std::string& text, float fontSize, Color color, bool bold) {
    auto& object = MakeUi(engine, parent, name, anchor, position, size);
    auto* label = object.AddComponent<platform::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->bold = bold;
    label->outline = true;
    return *label;
}

platform::Image& MakeImage(platform::Engine& engine, platform::SceneObject& parent, const std::string& name,
                           Vec2 anchor, Vec2 position, Vec2 size, const std::string& sprite, Color color) {
    auto& object = MakeUi(engine, parent, name, anchor, position, size);
    auto* image = object.AddComponent<platform::Image>();
    image->sprite = sprite;
    image->color = color;
    // Decoration only: presses pass through to the joystick. Buttons switch it back on.
    image->raycastTarget = false;
    return *image;
}

platform::Button& MakeButton(platform::Engine& engine, platform::SceneObject& parent, const std::string& name,
                             Vec2 anchor, Vec2 position, Vec2 size, const std::string& caption, Color color) {
    auto& image = MakeImage(engine, parent, name, anchor, position, size, "button", color);
    image.raycastTarget = true;
    image.object().AddComponent<platform::Shadow>();
    auto* button = image.object().AddComponent<platform::Button>();
    // The caption is child 0 of the button, made even when the text is empty. The shop hides it by
    // that index, so add no child before it. The font follows the height: a button 160 high gets
    // 72.
    auto& label = MakeLabel(engine, image.object(), "Text", {0.5f, 0.5f}, {0, 0}, size, caption, size.y * 0.45f);
    label.raycastTarget = false;
    AnimatePresses(*button);
    return *button;
}

// MakeButton has already called this for its buttons. A second call would add another
// ButtonAnimation and more listeners, and the tap would be played twice.
ButtonAnimation& AnimatePresses(platform::Button& button) {
    const auto& t = ContentOf(button.object().engine()).tunables.ButtonAnimation;
    auto* anim = button.object().AddComponent<ButtonAnimation>();
    // A plain button only sinks while held; a builder that wants it to breathe as well turns
    // sizeAnimate on, and its press then steps down and back instead of snapping.
    anim->sizeAnimate = false;
    anim->clickedSize = Vec3(t.clickedSize);
    anim->animateDistance = t.animateDistance;
    anim->animateSpeed = t.animateSpeed;
    anim->buttonMoveSpeed = t.buttonMoveSpeed;
    anim->lerpSpeed = t.lerpSpeed;
    platform::Ref<ButtonAnimation> ref = anim;
    button.onPointerDown.AddListener([ref] {
        if (auto* a = ref.get()) a->SetButtonClicked(true);
    });
    // The tap is heard as the finger lifts, with the click it brings.
    button.onPointerUp.AddListener([ref] {
        if (auto* a = ref.get()) a->SetButtonClicked(false);
        // Without an AudioManager the press still animates, only silently.
        if (AudioManager::instance) AudioManager::instance->PlaySound("Tap");
    });
    return *anim;
}

}  // namespace game
