#pragma once
// A deforming character body: a mesh drawn with soft-body shading, deformed by the renderer's
// shader parameters and carrying parts (a face) that the game's behaviours set each frame.
#include "platform/render/Renderer.h"

namespace platform {

class SkinnedMeshRenderer : public Renderer {
    PLATFORM_CLASS(SkinnedMeshRenderer)
public:
    SkinnedMeshRenderer() = default;
    explicit SkinnedMeshRenderer(MeshKind kind, MaterialPtr material = nullptr);

    MeshPtr mesh;
    void setMesh(MeshKind kind) { mesh = Mesh::Get(kind); }
    const Mesh* drawMesh() const override { return mesh.get(); }
};

}  // namespace platform
