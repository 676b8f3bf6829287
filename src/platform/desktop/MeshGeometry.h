#pragma once
// Triangles for each mesh kind, built once on the CPU and uploaded by the scene renderer.
//
// Each vertex carries a colour that combines with the material: rgb multiplies the material
// colour, and w blends towards rgb as an absolute colour (1 = ignore the material), so a car's
// tyres stay black and a person's face keeps its skin tone whatever the material says.
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Mesh.h"

namespace platform::desktop {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec4 color;
};

class MeshGeometry {
public:
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    static MeshGeometry Build(MeshKind kind);

    // --- building blocks (all in local units) ---
    static constexpr Vec4 kTint{1, 1, 1, 0};  // plain material colour

    void AddBox(const Vec3& center, const Vec3& size, const Vec4& color = kTint, float topShade = 1.f);
    // A sphere squashed to the given radii, rings x segments.
    void AddSphere(const Vec3& center, const Vec3& radii, const Vec4& color = kTint, int rings = 10, int segments = 16);
    // An upright cylinder (axis y) or cone (topRadius 0).
    void AddCylinder(const Vec3& baseCenter, float bottomRadius, float topRadius, float height, const Vec4& color = kTint,
                     int segments = 16, bool caps = true);
    // A cylinder lying along x (wheels), centred.
    void AddWheel(const Vec3& center, float radius, float width, const Vec4& color, int segments = 12);
    // A flat rectangle facing up.
    void AddPlaneXZ(const Vec3& center, const Vec2& size, const Vec4& color = kTint);
    // A rectangle in x-y facing -z.
    void AddQuadXY(const Vec3& center, const Vec2& size, const Vec4& color = kTint);
    void AddSlimeBody();

    // Recomputes normals as the average of the faces around each position (welding seams).
    void SmoothNormals();

private:
    std::uint32_t vertex(const Vec3& p, const Vec3& n, const Vec4& c);
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
};

}  // namespace platform::desktop
