#pragma once
// A toolkit for building triangle meshes on the CPU out of simple solids; a front-end uploads
// the result once and draws it as often as it is asked.
//
// Each vertex carries a colour that combines with the material: rgb multiplies the material
// colour, and w blends towards rgb as an absolute colour (1 = ignore the material), so a
// model's dark details stay dark whatever colour its material says.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Math.h"

namespace platform {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec4 color;
};

class MeshGeometry {
public:
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    // --- building blocks (all in local units) ---
    static constexpr Vec4 kTint{1, 1, 1, 0};  // plain material colour

    void AddBox(const Vec3& center, const Vec3& size, const Vec4& color = kTint, float topShade = 1.f);
    // A sphere squashed to the given radii, rings x segments.
    void AddSphere(const Vec3& center, const Vec3& radii, const Vec4& color = kTint, int rings = 10, int segments = 16);
    // An upright cylinder (axis y) or cone (topRadius 0).
    void AddCylinder(const Vec3& baseCenter, float bottomRadius, float topRadius, float height,
                     const Vec4& color = kTint, int segments = 16, bool caps = true);
    // A cylinder lying along x (a wheel), centred.
    void AddWheel(const Vec3& center, float radius, float width, const Vec4& color, int segments = 12);
    // A flat rectangle facing up.
    void AddPlaneXZ(const Vec3& center, const Vec2& size, const Vec4& color = kTint);
    // A rectangle in x-y facing -z.
    void AddQuadXY(const Vec3& center, const Vec2& size, const Vec4& color = kTint);
    // A closed surface turned about the y axis. profile(t) gives (radius, height) from the top
    // pole (t = 0) to the bottom one (t = 1), with smooth normals.
    void AddRevolved(const std::function<Vec2(float t)>& profile, const Vec4& color = kTint, int rings = 18,
                     int segments = 28);

    // Moves the vertices from `first` on by a rotation (and its normals with them) and then an
    // offset: the way to stand a part up or turn it on its side.
    void Reorient(std::uint32_t first, const Quat& rotation, const Vec3& offset = Vec3(0));

    // Recomputes the normals of the vertices from `first` on as the average of the faces
    // around each position (welding seams).
    void SmoothNormals(std::uint32_t first = 0);

    // The box around every vertex; a zero box when empty.
    Bounds bounds() const;
    std::uint32_t size() const { return static_cast<std::uint32_t>(vertices.size()); }

private:
    std::uint32_t vertex(const Vec3& p, const Vec3& n, const Vec4& c);
    void triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    void stitchRings(std::uint32_t base, int rings, int segments);
};

}  // namespace platform
