#pragma once
// Paints meshes into a UI picture on the CPU: a small model seen from one side, lit by one
// light, for a menu to show as an icon. Orthographic, depth-tested and anti-aliased; the
// picture is fitted to the models' outline with a margin, and transparent around them.
//
// Vertex colours combine with each mesh's tint as the scene shading does (rgb multiplies the
// tint, w blends towards rgb as an absolute colour).
#include <vector>

#include "platform/Math.h"
#include "platform/render/MeshGeometry.h"
#include "platform/ui/Sprite.h"

namespace platform {

struct PictureMesh {
    const MeshGeometry* geometry = nullptr;
    Mat4 model{1.f};
    Color tint = Color::White();
    float gloss = 0.3f;  // 0 matte to 1 a sharp highlight
};

struct PictureView {
    Vec3 forward{0, -0.35f, -1};      // the direction the eye looks in
    Vec3 light{-0.4f, -0.8f, -0.6f};  // the direction the light shines in
    float ambient = 0.45f;
    float margin = 0.06f;  // share of the picture left clear on each side
};

// A size x size picture (size clamped to 1..1024); a clear one when nothing is drawn.
SpriteImage PaintMeshes(int size, const std::vector<PictureMesh>& meshes, const PictureView& view = {});

}  // namespace platform
