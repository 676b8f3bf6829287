/*
 * Keeps what a front-end needs to draw a mesh: its materials, its bounds and its place in the
 * engine's active list. Bounds start from the mesh in local space, are turned into a cached world
 * box, and are moved once more by drawTransform when that is set. Each path that changes the
 * material array also raises materialsVersion_, so a reader can compare numbers instead of
 * materials.
 */
#include "platform/render/Renderer.h"

#include "platform/ClassInfo.h"
#include "platform/Engine.h"

#include <algorithm>

#include "platform/SceneObject.h"

namespace platform {

namespace {
// The box around a box moved by m: the centre moves with the matrix, the extents grow by the
// absolute axes.
Bounds Transformed(const Bounds& b, const Mat4& m) {
    // The w of 1 lets the matrix's translation reach the centre; the extents below use only its
    // axes. Half extents of (1, 2, 3) turned 90 degrees about y become (3, 2, 1).
    const Vec3 center = Vec3(m * Vec4(b.center, 1));
    const Vec3 e = b.extents();
    Vec3 extents{0, 0, 0};
    for (int axis = 0; axis < 3; ++axis) extents += glm::abs(Vec3(m[axis])) * e[axis];
    return Bounds{center, extents * 2.f};
}
}  // namespace

const ClassInfo& Renderer::StaticClass() {
    static const ClassInfo info = ClassBuilder<Renderer>("Renderer", &Component::StaticClass())
                                      .Field("castShadows", &Renderer::castShadows)
                                      .Computed("materials",
                                                [](const Renderer& r) {
                                                    // An empty slot gives an empty name, so positions in
                                                    // this list match the material slots.
                                                    std::vector<std::string> names;
                                                    for (const auto& m : r.materials())
                                                        names.push_back(m ? m->name : std::string());
                                                    return names;
                                                })
                                      .Computed("mesh",
                                                [](const Renderer& r) {
                                                    const Mesh* mesh = r.drawMesh();
                                                    return std::string(mesh ? mesh->name() : "");
                                                })
                                      .Build();
    return info;
}

Renderer::~Renderer() {
    if (activeSlot_ != ActiveList<Renderer>::npos) ActiveListOf(*this).Remove(this, activeSlot_);
}

void Renderer::onActiveChanged(bool activeAndEnabled) {
    if (activeAndEnabled)
        ActiveListOf(*this).Add(this, activeSlot_);
    else
        ActiveListOf(*this).Remove(this, activeSlot_);
}

Bounds Renderer::localBounds() const {
    const Mesh* mesh = drawMesh();
    return mesh ? mesh->bounds() : Bounds{{0, 0, 0}, {1, 1, 1}};
}

const Bounds& Renderer::worldBounds() const {
    const std::uint64_t version = transform().version();
    // Both keys are needed: swapping the mesh changes the box without moving the transform.
    if (version == boundsVersion_ && boundsMesh_ == drawMesh()) return worldBounds_;
    boundsVersion_ = version;
    boundsMesh_ = drawMesh();
    worldBounds_ = Transformed(localBounds(), transform().localToWorld());
    return worldBounds_;
}

Bounds Renderer::drawnBounds() const {
    // This boxes an already axis-aligned box, so under rotation the result can be larger than the
    // mesh needs, but it still encloses it. It is worked out on each call, as the cache covers
    // only worldBounds.
    return drawTransform ? Transformed(worldBounds(), *drawTransform) : worldBounds();
}

void Renderer::setMaterials(std::vector<MaterialPtr> materials) {
    materials_ = std::move(materials);
    ++materialsVersion_;
}

void Renderer::setSharedMaterial(MaterialPtr material) {
    if (materials_.empty())
        materials_.push_back(std::move(material));
    else
        materials_[0] = std::move(material);
    ++materialsVersion_;
}

MaterialPtr Renderer::material() {
    if (materials_.empty() || !materials_[0]) return nullptr;
    // The copy is reused only while it sits in slot 0. Once another material has been put there,
    // the next call clones that one and the new clone replaces ownCopy_.
    if (ownCopy_ && materials_[0] == ownCopy_) return ownCopy_;
    ownCopy_ = materials_[0]->Clone(materials_[0]->name + " (Instance)");
    materials_[0] = ownCopy_;
    ++materialsVersion_;
    return ownCopy_;
}

}  // namespace platform
