#pragma once
// Base of the components that draw a mesh in the 3D scene. The data lives here, in the
// headless engine, so tests and the automation driver see it; a front-end draws it.
//
// A renderer holds an array of materials. The first one decides how the mesh is drawn; the
// array is replaceable as a whole, which is how an obstacle turns see-through and back.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/ActiveList.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace platform {

// A small sphere drawn in a renderer's own space, over its mesh: features that behaviours
// place and animate frame by frame (a face on a body, a lamp on a post).
struct RenderPart {
    Vec3 offset{0, 0, 0};          // centre, in the renderer's local space
    Vec3 size{1, 1, 1};            // diameters along the local axes
    Color color = Color::White();  // components above 1 glow
    float gloss = 0.5f;
    // The part is drawn only while its renderer covers at least this radius on screen, in
    // pixels, so that details too small to make out cost nothing.
    float minPixels = 0;
};

class Renderer : public Component {
    PLATFORM_CLASS(Renderer)
public:
    ~Renderer() override;

    // Bounds of what is drawn, in the object's local space (before its scale).
    virtual Bounds localBounds() const;
    // Axis-aligned box around the transformed local bounds. Kept until the transform moves,
    // so a static city is not re-measured every frame.
    const Bounds& worldBounds() const;
    // Where the renderer is drawn: its world bounds, moved by drawTransform while that is set.
    Bounds drawnBounds() const;

    // What to draw; null draws nothing.
    virtual const Mesh* drawMesh() const { return nullptr; }

    // --- materials ---
    const std::vector<MaterialPtr>& materials() const { return materials_; }
    void setMaterials(std::vector<MaterialPtr> materials);
    // The first material, shared with every other renderer that uses it.
    MaterialPtr sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
    void setSharedMaterial(MaterialPtr material);
    // This renderer's own copy of its first material, made on first use, so changing it
    // changes this renderer only.
    MaterialPtr material();
    void setMaterial(MaterialPtr material) { setSharedMaterial(std::move(material)); }
    // Bumped whenever the material array changes.
    std::uint64_t materialsVersion() const { return materialsVersion_; }

    bool castShadows = true;

    // Four numbers handed to the mesh's shading as they are. The soft-body shading reads x as
    // a squash, z as a wobble that fades out and w as a stride; y is filled per object with a
    // phase, so that bodies side by side do not move in step.
    Vec4 shaderParams{0, 0, 0, 0};
    // Parts drawn over the mesh, set by behaviours (see RenderPart).
    std::vector<RenderPart> parts;
    // While set, the mesh is drawn as if this world-space transform followed the object's own:
    // a look only (a thing drawn squeezed into another), the object itself stays where it is.
    std::optional<Mat4> drawTransform;

    // Every renderer that is enabled and active in the hierarchy, in no particular order.

    Renderer() = default;

protected:
    void onActiveChanged(bool activeAndEnabled) override;

private:
    template <class>
    friend class ActiveList;
    std::vector<MaterialPtr> materials_;
    MaterialPtr ownCopy_;
    mutable Bounds worldBounds_;
    mutable std::uint64_t boundsVersion_ = 0;
    mutable const Mesh* boundsMesh_ = nullptr;  // what material() handed out, while it still sits in slot 0
    std::uint64_t materialsVersion_ = 1;
    std::size_t activeSlot_ = ActiveList<Renderer>::npos;
};

}  // namespace platform
