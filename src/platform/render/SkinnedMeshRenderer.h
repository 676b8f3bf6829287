#pragma once
// A deforming character body: a mesh drawn with soft-body shading, deformed by the renderer's
// shader parameters and carrying parts (a face) that the game's behaviours set each frame.
#include <utility>

#include "platform/render/Renderer.h"

namespace platform {

class SkinnedMeshRenderer : public Renderer {
    PLATFORM_CLASS(SkinnedMeshRenderer)
public:
    SkinnedMeshRenderer() = default;
    explicit SkinnedMeshRenderer(MeshPtr mesh, MaterialPtr material = nullptr);
    explicit SkinnedMeshRenderer(PrimitiveMesh primitive, MaterialPtr material = nullptr)
        : SkinnedMeshRenderer(Mesh::Get(primitive), std::move(material)) {}

    MeshPtr mesh;
    const Mesh* drawMesh() const override { return mesh.get(); }
};

}  // namespace platform
