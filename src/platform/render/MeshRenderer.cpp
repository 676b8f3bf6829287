/*
 * Constructs the two mesh-drawing renderers and registers both classes under Renderer, adding no
 * fields of their own to the class information.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/ClassInfo.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace platform {

MeshRenderer::MeshRenderer(MeshPtr shown, MaterialPtr material) : mesh(std::move(shown)) {
    // A null material is not passed on, so the renderer keeps the material state it was
    // constructed with.
    if (material) setSharedMaterial(std::move(material));
}

const ClassInfo& MeshRenderer::StaticClass() {
    static const ClassInfo info = ClassBuilder<MeshRenderer>("MeshRenderer", &Renderer::StaticClass()).Build();
    return info;
}

SkinnedMeshRenderer::SkinnedMeshRenderer(MeshPtr shown, MaterialPtr material) : mesh(std::move(shown)) {
    if (material) setSharedMaterial(std::move(material));
}

const ClassInfo& SkinnedMeshRenderer::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<SkinnedMeshRenderer>("SkinnedMeshRenderer", &Renderer::StaticClass()).Build();
    return info;
}

}  // namespace platform
