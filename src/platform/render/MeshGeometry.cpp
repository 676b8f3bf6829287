/*
 * Builds triangle lists from simple solids, appending to the shared vertices and indices so that
 * one geometry can hold many parts. The Add methods place corners through vertex, which returns
 * the index that triangle needs; spheres and revolved shapes leave the joining to stitchRings.
 * Code that later alters one part notes the vertex count before adding it and works from there on,
 * as AddWheel, Reorient and SmoothNormals do.
 */
#include "platform/render/MeshGeometry.h"

#include <cmath>
#include <map>
#include <tuple>

namespace platform {

namespace {
constexpr float kPi = 3.14159265f;
}

std::uint32_t MeshGeometry::vertex(const Vec3& p, const Vec3& n, const Vec4& c) {
    vertices.push_back({p, n, c});
    return static_cast<std::uint32_t>(vertices.size() - 1);
}

// Triangles wind counter-clockwise seen from outside.
void MeshGeometry::triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

// Each face gets four corners of its own, so normals stay flat across the edges: 24 vertices and
// 36 indices per box. In the table u cross v equals n, which keeps the winding outward.
void MeshGeometry::AddBox(const Vec3& center, const Vec3& size, const Vec4& color, float topShade) {
    const Vec3 h = size * 0.5f;
    struct Face {
        Vec3 n, u, v;
    } faces[] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}}, {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        Vec4 c = color;
        // Shades rgb on the top face alone; w is kept because it is a blend weight, not
        // brightness.
        if (f.n.y > 0.5f) c = Vec4(Vec3(color) * topShade, color.w);
        // Multiplying by h picks the half size along the normal. For size (2, 4, 6) the +x face
        // lies 1 from the centre, with du (0, 0, -3) and dv (0, 2, 0).
        const Vec3 o = center + f.n * h;
        const Vec3 du = f.u * h, dv = f.v * h;
        const auto a = vertex(o - du - dv, f.n, c);
        const auto b = vertex(o + du - dv, f.n, c);
        const auto d = vertex(o + du + dv, f.n, c);
        const auto e = vertex(o - du + dv, f.n, c);
        triangle(a, b, d);
        triangle(a, d, e);
    }
}

void MeshGeometry::AddSphere(const Vec3& center, const Vec3& radii, const Vec4& color, int rings, int segments) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 top .. pi bottom
        // The last column repeats the first one's place, so 8 rings by 12 segments make 9 x 13 =
        // 117 vertices.
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 unit(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
            // Dividing by the radii tilts the normal to suit a squashed sphere; with equal radii
            // it is just the unit direction. No radius may be zero.
            vertex(center + unit * radii, glm::normalize(unit / radii), color);
        }
    }
    stitchRings(base, rings, segments);
}

void MeshGeometry::AddCylinder(const Vec3& baseCenter, float bottomRadius, float topRadius, float height,
                               const Vec4& color, int segments, bool caps) {
    // How far the side normals tip upward: a cone of radius 0.5 and height 1 gives 0.5, a straight
    // cylinder 0. The height must not be zero.
    const float slope = (bottomRadius - topRadius) / height;
    const auto sideBase = static_cast<std::uint32_t>(vertices.size());
    for (int s = 0; s <= segments; ++s) {
        const float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
        const Vec3 dir(std::sin(t), 0, std::cos(t));
        const Vec3 n = glm::normalize(Vec3(dir.x, slope, dir.z));
        vertex(baseCenter + dir * bottomRadius, n, color);
        vertex(baseCenter + dir * topRadius + Vec3(0, height, 0), n, color);
    }
    for (int s = 0; s < segments; ++s) {
        // Vertices were added in bottom, top pairs, so a and b are one edge of the strip, c and d
        // the next.
        const auto a = sideBase + 2 * s, b = a + 1, c = a + 2, d = a + 3;
        triangle(a, c, b);
        triangle(b, c, d);
    }
    if (!caps) return;
    for (int cap = 0; cap < 2; ++cap) {
        const float radius = cap ? topRadius : bottomRadius;
        // A cone's point has no disc to close.
        if (radius <= 0) continue;
        // Caps need vertices of their own, because their normals point along y while the side's
        // point outward.
        const Vec3 n(0, cap ? 1.f : -1.f, 0);
        const Vec3 c0 = baseCenter + Vec3(0, cap ? height : 0, 0);
        const auto center = vertex(c0, n, color);
        for (int s = 0; s <= segments; ++s) {
            const float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            vertex(c0 + Vec3(std::sin(t), 0, std::cos(t)) * radius, n, color);
        }
        for (int s = 0; s < segments; ++s) {
            const auto a = center + 1 + s, b = a + 1;
            // The two caps face opposite ways, so the bottom one reverses its winding.
            if (cap)
                triangle(center, a, b);
            else
                triangle(center, b, a);
        }
    }
}

void MeshGeometry::AddWheel(const Vec3& center, float radius, float width, const Vec4& color, int segments) {
    const auto first = static_cast<std::uint32_t>(vertices.size());
    // Built around the origin because the turn below pivots there; the centre is added afterwards.
    AddCylinder({0, -width * 0.5f, 0}, radius, radius, width, color, segments);
    // Turn the upright cylinder onto its side (y -> x) and move it into place.
    for (auto i = first; i < vertices.size(); ++i) {
        MeshVertex& v = vertices[i];
        // A true rotation, not a mirror, so the triangles keep facing outward.
        v.position = Vec3(v.position.y, -v.position.x, v.position.z) + center;
        v.normal = Vec3(v.normal.y, -v.normal.x, v.normal.z);
    }
}

void MeshGeometry::AddPlaneXZ(const Vec3& center, const Vec2& size, const Vec4& color) {
    const Vec3 n(0, 1, 0);
    const float hx = size.x * 0.5f, hz = size.y * 0.5f;
    const auto a = vertex(center + Vec3(-hx, 0, -hz), n, color);
    const auto b = vertex(center + Vec3(hx, 0, -hz), n, color);
    const auto c = vertex(center + Vec3(hx, 0, hz), n, color);
    const auto d = vertex(center + Vec3(-hx, 0, hz), n, color);
    // This order faces +y, matching the normal; size.y is the extent along z.
    triangle(a, d, c);
    triangle(a, c, b);
}

void MeshGeometry::AddQuadXY(const Vec3& center, const Vec2& size, const Vec4& color) {
    const Vec3 n(0, 0, -1);
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const auto a = vertex(center + Vec3(-hx, -hy, 0), n, color);
    const auto b = vertex(center + Vec3(hx, -hy, 0), n, color);
    const auto c = vertex(center + Vec3(hx, hy, 0), n, color);
    const auto d = vertex(center + Vec3(-hx, hy, 0), n, color);
    triangle(a, c, b);
    triangle(a, d, c);
}

// The profile's radius should be 0 at both ends, since stitchRings leaves out the triangles that
// collapse at a pole.
void MeshGeometry::AddRevolved(const std::function<Vec2(float t)>& profile, const Vec4& color, int rings,
                               int segments) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const Vec2 at = profile(static_cast<float>(r) / static_cast<float>(rings));
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            // The upward normal is a placeholder that SmoothNormals replaces wherever the faces
            // give a usable direction.
            vertex({at.x * std::sin(theta), at.y, at.x * std::cos(theta)}, {0, 1, 0}, color);
        }
    }
    stitchRings(base, rings, segments);
    SmoothNormals(base);
}

void MeshGeometry::Reorient(std::uint32_t first, const Quat& rotation, const Vec3& offset) {
    for (std::size_t i = first; i < vertices.size(); ++i) {
        MeshVertex& v = vertices[i];
        // Turns about the origin before shifting, so a part to be turned in place should be built
        // around the origin.
        v.position = rotation * v.position + offset;
        v.normal = rotation * v.normal;
    }
}

Bounds MeshGeometry::bounds() const {
    if (vertices.empty()) return {};
    Vec3 lo = vertices[0].position, hi = lo;
    for (const MeshVertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    // Centre and full size, not half size: x from -1 to 3 gives centre 1 and size 4.
    return {(lo + hi) * 0.5f, hi - lo};
}

// Rings of segments + 1 vertices each, from the top down, joined into a closed surface; the
// first and last rings are single points, so they take one triangle per segment, not two.
void MeshGeometry::stitchRings(std::uint32_t base, int rings, int segments) {
    const int stride = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // a and b lie on this ring, c and d below them on the next. On the first ring a and b
            // coincide, on the last c and d do, so the collapsed triangle is skipped. With 8 rings
            // and 12 segments that leaves 12 x 14 = 168 triangles.
            const auto a = base + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
            if (r != 0) triangle(a, c, b);
            if (r != rings - 1) triangle(b, c, d);
        }
}

// Sums face normals by position and then gives each vertex its position's sum, so the doubled
// column of a turned surface shades without a seam.
void MeshGeometry::SmoothNormals(std::uint32_t first) {
    std::map<std::tuple<int, int, int>, Vec3> sums;
    auto key = [](const Vec3& p) {
        // Rounds to steps of 0.0001, so 0.5 and 0.50001 share key 5000 and tiny sine errors at the
        // seam still weld. Coordinates must stay below about 214,000 for the key to fit an int.
        return std::make_tuple(static_cast<int>(std::lround(p.x * 1e4f)), static_cast<int>(std::lround(p.y * 1e4f)),
                               static_cast<int>(std::lround(p.z * 1e4f)));
    };
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        // Tests one corner only, which relies on no triangle joining vertices from both sides of
        // first.
        if (indices[i] < first) continue;
        const Vec3& a = vertices[indices[i]].position;
        const Vec3& b = vertices[indices[i + 1]].position;
        const Vec3& c = vertices[indices[i + 2]].position;
        // Left unnormalised: its length is twice the triangle's area, so larger faces weigh more.
        const Vec3 n = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) sums[key(vertices[indices[i + k]].position)] += n;
    }
    for (std::size_t i = first; i < vertices.size(); ++i) {
        MeshVertex& v = vertices[i];
        const Vec3 n = sums[key(v.position)];
        // Vertices with no face, or whose faces cancel out, keep the normal they had.
        if (glm::length(n) > 1e-12f) v.normal = glm::normalize(n);
    }
}

}  // namespace platform
