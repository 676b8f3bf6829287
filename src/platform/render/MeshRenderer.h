/*
 * Adds a replaceable mesh to Renderer and offers it through drawMesh.
 */
#pragma once
// Draws a mesh with the renderer's materials.
#include <utility>

#include "platform/render/Renderer.h"

namespace platform {

class MeshRenderer : public Renderer {
    PLATFORM_CLASS(MeshRenderer)
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MeshPtr mesh, MaterialPtr material = nullptr);
    explicit MeshRenderer(PrimitiveMesh primitive, MaterialPtr material = nullptr)
        : MeshRenderer(Mesh::Get(primitive), std::move(material)) {}

    MeshPtr mesh;

    // Null while no mesh is set. The pointer is borrowed, so it does not keep the mesh alive once
    // the member changes.
    const Mesh* drawMesh() const override { return mesh.get(); }
};

}  // namespace platform
