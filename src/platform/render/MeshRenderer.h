#pragma once
// Draws one of the mesh kinds with the renderer's materials: buildings, props, cars, people.
#include "platform/render/Renderer.h"

namespace platform {

class MeshRenderer : public Renderer {
    PLATFORM_CLASS(MeshRenderer)
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MeshKind kind, MaterialPtr material = nullptr);

    MeshPtr mesh;
    void setMesh(MeshKind kind) { mesh = Mesh::Get(kind); }

    const Mesh* drawMesh() const override { return mesh.get(); }
};

}  // namespace platform
