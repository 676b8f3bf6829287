#pragma once
// A deforming character body. For a slime (mesh kind SlimeBlob) it carries what the body
// needs beyond a plain mesh: how far the mouth is open, where the eyes look, and a squash.
// The face is drawn with the body; renderers with the SlimeEyes or SlimeTongue kinds stand
// for the face parts so content can give them materials, and draw nothing of their own.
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

    // 0 closed, 1 wide open. An "OpenMouth" bool on the slime's animator opens it too.
    float mouthOpen = 0;
    // Where the pupils look, each axis -1 to 1 (x right, y up).
    Vec2 eyeLook{0, 0};
    // Extra squash, 0 none, positive flattens and widens (a landing or a gulp).
    float squash = 0;
    // Whether the face (eyes and mouth) is drawn with the body.
    bool showFace = true;
};

}  // namespace platform
