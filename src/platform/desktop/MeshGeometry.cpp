/*
 * Builds each mesh kind as a list of vertices and a list of triangle indices, from boxes, spheres,
 * cylinders and flat rectangles. Build starts with an empty object and picks the parts by kind;
 * each part appends to the same two lists, so its indices must be offset by the vertices already
 * there. Parts are placed by their arguments, or by rewriting their vertices after they are added,
 * as wheels and coins are. SmoothNormals works on the whole object, so it suits a mesh that is one
 * rounded body.
 */
#include "platform/desktop/MeshGeometry.h"

#include <cmath>
#include <map>
#include <tuple>

namespace platform::desktop {

namespace {
constexpr float kPi = 3.14159265f;
}

// Returns the index of the new vertex, which callers pass to triangle() or count on from.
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

// Gives each face its own four corners, 24 in all, because a corner shared between faces could not
// hold three flat normals. topShade scales the rgb of the upward face only, leaving w, the blend
// towards an absolute colour, as it was.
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
        if (f.n.y > 0.5f) c = Vec4(Vec3(color) * topShade, color.w);
        // The product is per component, so only the half size along the normal counts: this is the
        // middle of the face.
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

// Lays out rings + 1 rows of segments + 1 vertices, from the top pole to the bottom. The last
// column repeats the first position to close the seam, so 8 rings by 12 segments make 9 x 13 = 117
// vertices. Rings, segments and all radii must be above zero, as they are divided by.
void MeshGeometry::AddSphere(const Vec3& center, const Vec3& radii, const Vec4& color, int rings, int segments) {
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);  // 0 top .. pi bottom
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const Vec3 unit(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
            // Dividing by the radii once more keeps the normal square to a squashed surface; the
            // plain direction is right only when the radii are equal.
            vertex(center + unit * radii, glm::normalize(unit / radii), color);
        }
    }
    const int stride = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            // a and b are neighbours in one row, c and d lie below them. With base 0 and 12
            // segments, r = 1 and s = 2 give a = 15, b = 16, c = 28, d = 29.
            const auto a = base + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
            // At the poles a whole row falls on one point, so one triangle of each cell there
            // would have no area and is left out.
            if (r != 0) triangle(a, c, b);
            if (r != rings - 1) triangle(b, c, d);
        }
}

// Builds the side first, then a separate fan for each cap, since the caps need flat normals where
// the side has round ones. The height must not be zero, because the slope divides by it.
void MeshGeometry::AddCylinder(const Vec3& baseCenter, float bottomRadius, float topRadius, float height,
                               const Vec4& color, int segments, bool caps) {
    // The upward tilt of the side normals: 0 for a straight cylinder, 0.5 for a cone of bottom
    // radius 0.5 and height 1.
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
        // Side vertices come in pairs, bottom then top, so stepping by two moves on one segment.
        const auto a = sideBase + 2 * s, b = a + 1, c = a + 2, d = a + 3;
        triangle(a, c, b);
        triangle(b, c, d);
    }
    if (!caps) return;
    for (int cap = 0; cap < 2; ++cap) {
        const float radius = cap ? topRadius : bottomRadius;
        // A cone's tip has no cap.
        if (radius <= 0) continue;
        const Vec3 n(0, cap ? 1.f : -1.f, 0);
        const Vec3 c0 = baseCenter + Vec3(0, cap ? height : 0, 0);
        const auto center = vertex(c0, n, color);
        for (int s = 0; s <= segments; ++s) {
            const float t = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            vertex(c0 + Vec3(std::sin(t), 0, std::cos(t)) * radius, n, color);
        }
        for (int s = 0; s < segments; ++s) {
            const auto a = center + 1 + s, b = a + 1;
            // Seen from below the ring runs the other way, so the bottom cap swaps two corners to
            // keep facing outwards.
            if (cap)
                triangle(center, a, b);
            else
                triangle(center, b, a);
        }
    }
}

void MeshGeometry::AddWheel(const Vec3& center, float radius, float width, const Vec4& color, int segments) {
    // Marks where the wheel begins, so the turn below leaves parts added earlier alone.
    const auto first = static_cast<std::uint32_t>(vertices.size());
    AddCylinder({0, -width * 0.5f, 0}, radius, radius, width, color, segments);
    // Turn the upright cylinder onto its side (y -> x) and move it into place.
    for (auto i = first; i < vertices.size(); ++i) {
        MeshVertex& v = vertices[i];
        // A true quarter turn, not a mirror, so the triangles keep their winding. It is done
        // around the origin, hence the centre is added last; the normal turns the same way but is
        // not moved.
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
    // Going round by +z before +x is what makes the face look up; a, b, c would look down.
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
    // The reverse of the usual x then y order, so the front side is the one towards -z.
    triangle(a, c, b);
    triangle(a, d, c);
}

// Uses the same grid as AddSphere but bends its profile, then derives the normals from the
// finished shape. As that last step covers every vertex in the object, call this on an empty one.
void MeshGeometry::AddSlimeBody() {
    // A drop of jelly: round on top, bulging at the waist, flat where it sits on the ground.
    const int rings = 18, segments = 28;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    for (int r = 0; r <= rings; ++r) {
        const float phi = kPi * static_cast<float>(r) / static_cast<float>(rings);
        const float y = std::cos(phi);
        const float ring = std::sin(phi);
        for (int s = 0; s <= segments; ++s) {
            const float theta = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
            // Since 1 - y * y is largest at the middle, the bulge peaks there: radius 0.55 at y =
            // 0.
            float radius = 0.5f * ring * (1.f + 0.1f * (1.f - y * y));
            // The two halves meet at height 0.34; the upper one reaches 0.8 and the lower one ends
            // at 0.
            float height = y >= 0 ? 0.34f + 0.46f * y : 0.34f + 0.34f * y;
            if (height < 0.03f) {  // the sole: flatten onto the ground
                // Widens the sole as it sinks. With 18 rings the row at y = -0.94 has height
                // 0.0205, so its radius grows by about 3% and its height drops to about 0.002.
                radius *= 1.f + (0.03f - height) * 3.f;
                height = 0.f + height * 0.1f;
            }
            // The upward normal is a placeholder that SmoothNormals replaces.
            vertex({radius * std::sin(theta), height, radius * std::cos(theta)}, {0, 1, 0}, kTint);
        }
    }
    const int stride = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const auto a = base + r * stride + s, b = a + 1, c = a + stride, d = c + 1;
            if (r != 0) triangle(a, c, b);
            if (r != rings - 1) triangle(b, c, d);
        }
    SmoothNormals();
}

void MeshGeometry::SmoothNormals() {
    std::map<std::tuple<int, int, int>, Vec3> sums;
    // Positions are compared in steps of 0.0001, so the seam's first and last columns match
    // although sin(2 * kPi) is not exactly zero in floats.
    auto key = [](const Vec3& p) {
        return std::make_tuple(static_cast<int>(std::lround(p.x * 1e4f)), static_cast<int>(std::lround(p.y * 1e4f)),
                               static_cast<int>(std::lround(p.z * 1e4f)));
    };
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vec3& a = vertices[indices[i]].position;
        const Vec3& b = vertices[indices[i + 1]].position;
        const Vec3& c = vertices[indices[i + 2]].position;
        // Left unnormalised on purpose: its length is twice the triangle's area, so large faces
        // weigh more in the sum.
        const Vec3 n = glm::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) sums[key(vertices[indices[i + k]].position)] += n;
    }
    for (auto& v : vertices) {
        const Vec3 n = sums[key(v.position)];
        // Where the faces cancel out, or no triangle touches the position, the old normal stays,
        // as a zero vector cannot be normalised.
        if (glm::length(n) > 1e-12f) v.normal = glm::normalize(n);
    }
}

MeshGeometry MeshGeometry::Build(MeshKind kind) {
    MeshGeometry g;
    const Vec4 tyre(0.08f, 0.08f, 0.09f, 1);
    // With w at 0.85 the glass still takes 15% of the material's colour.
    const Vec4 glass(0.25f, 0.32f, 0.42f, 0.85f);
    const Vec4 skin(1.f, 0.8f, 0.64f, 1);
    const Vec4 metal(0.55f, 0.57f, 0.6f, 1);
    switch (kind) {
        case MeshKind::Box: g.AddBox({0, 0, 0}, {1, 1, 1}); break;
        case MeshKind::Sphere: g.AddSphere({0, 0, 0}, Vec3(0.5f), kTint, 8, 12); break;
        case MeshKind::Cylinder: g.AddCylinder({0, -0.5f, 0}, 0.5f, 0.5f, 1.f); break;
        case MeshKind::Capsule:
            // No caps, as the spheres centred on both ends close the tube. Both parts use 16
            // segments so that their edges line up; the whole runs from y = -1 to 1.
            g.AddCylinder({0, -0.5f, 0}, 0.5f, 0.5f, 1.f, kTint, 16, false);
            g.AddSphere({0, 0.5f, 0}, Vec3(0.5f), kTint, 8, 16);
            g.AddSphere({0, -0.5f, 0}, Vec3(0.5f), kTint, 8, 16);
            break;
        case MeshKind::Cone: g.AddCylinder({0, -0.5f, 0}, 0.5f, 0.f, 1.f); break;
        case MeshKind::Plane: g.AddPlaneXZ({0, 0, 0}, {1, 1}); break;
        case MeshKind::Quad: g.AddQuadXY({0, 0, 0}, {1, 1}); break;
        case MeshKind::SlimeBlob: g.AddSlimeBody(); break;
        case MeshKind::SlimeEyes:
        case MeshKind::SlimeTongue: break;  // drawn with the body
        case MeshKind::Coin: {
            const auto first = static_cast<std::uint32_t>(g.vertices.size());
            g.AddCylinder({0, -0.075f, 0}, 0.5f, 0.5f, 0.15f, kTint, 20);
            // A raised disc on each side, 0.02 thick; w is 0, so it only lightens and warms the
            // material's colour.
            g.AddCylinder({0, 0.075f, 0}, 0.36f, 0.36f, 0.02f, Vec4(1.1f, 1.05f, 0.8f, 0), 20);
            g.AddCylinder({0, -0.095f, 0}, 0.36f, 0.36f, 0.02f, Vec4(1.1f, 1.05f, 0.8f, 0), 20);
            // Stand the disc up to face z.
            for (auto i = first; i < g.vertices.size(); ++i) {
                MeshVertex& v = g.vertices[i];
                // A quarter turn about x, again keeping the winding: the top, +y, ends up facing
                // +z.
                v.position = Vec3(v.position.x, -v.position.z, v.position.y);
                v.normal = Vec3(v.normal.x, -v.normal.z, v.normal.y);
            }
            break;
        }
        case MeshKind::Crown: {
            g.AddCylinder({0, 0, 0}, 0.5f, 0.52f, 0.28f, kTint, 20);
            for (int i = 0; i < 5; ++i) {
                const float t = 2 * kPi * static_cast<float>(i) / 5.f;
                // The spikes stand 72 degrees apart and start at 0.26, just under the band's rim
                // at 0.28, so no gap shows.
                const Vec3 at(0.4f * std::sin(t), 0.26f, 0.4f * std::cos(t));
                g.AddCylinder(at, 0.14f, 0.f, 0.32f, kTint, 8);
                // The ball is centred at 0.6 with radius 0.05 and so hides the spike's tip at
                // 0.58.
                g.AddSphere(at + Vec3(0, 0.34f, 0), Vec3(0.05f), Vec4(1.f, 0.3f, 0.35f, 1), 4, 6);
            }
            break;
        }
        case MeshKind::Car:
            g.AddBox({0, 0.36f, 0}, {1.f, 0.42f, 2.f}, kTint, 1.05f);
            // The cabin's floor at 0.55 is sunk into the body, whose top is at 0.57.
            g.AddBox({0, 0.68f, -0.1f}, {0.86f, 0.26f, 1.1f}, glass);
            g.AddBox({0, 0.83f, -0.1f}, {0.88f, 0.04f, 1.12f}, kTint);
            // Lamps reach from z = 0.995 to 1.015, partly inside the body, so their faces do not
            // flicker against its end at 1. Pale ones mark +z as the front, red ones the back.
            g.AddBox({0.3f, 0.42f, 1.005f}, {0.2f, 0.1f, 0.02f}, Vec4(1, 0.95f, 0.7f, 1));
            g.AddBox({-0.3f, 0.42f, 1.005f}, {0.2f, 0.1f, 0.02f}, Vec4(1, 0.95f, 0.7f, 1));
            g.AddBox({0.3f, 0.42f, -1.005f}, {0.2f, 0.08f, 0.02f}, Vec4(0.9f, 0.1f, 0.1f, 1));
            g.AddBox({-0.3f, 0.42f, -1.005f}, {0.2f, 0.08f, 0.02f}, Vec4(0.9f, 0.1f, 0.1f, 1));
            for (float x : {-0.46f, 0.46f})
                for (float z : {-0.62f, 0.62f}) g.AddWheel({x, 0.17f, z}, 0.17f, 0.14f, tyre, 8);
            break;
        case MeshKind::Person:
            g.AddBox({-0.1f, 0.38f, 0}, {0.16f, 0.76f, 0.2f}, Vec4(0.22f, 0.25f, 0.35f, 1));
            g.AddBox({0.1f, 0.38f, 0}, {0.16f, 0.76f, 0.2f}, Vec4(0.22f, 0.25f, 0.35f, 1));
            g.AddBox({0, 1.06f, 0}, {0.44f, 0.62f, 0.26f}, kTint);
            g.AddBox({-0.28f, 1.02f, 0}, {0.11f, 0.56f, 0.14f}, kTint);
            g.AddBox({0.28f, 1.02f, 0}, {0.11f, 0.56f, 0.14f}, kTint);
            g.AddSphere({0, 1.56f, 0}, Vec3(0.17f, 0.2f, 0.17f), skin, 5, 8);
            // The hair is a little wider than the head and set back, which leaves the face open
            // towards +z.
            g.AddSphere({0, 1.66f, -0.02f}, Vec3(0.18f, 0.12f, 0.18f), Vec4(0.25f, 0.17f, 0.1f, 1), 4, 8);
            break;
        case MeshKind::Tree:
            // The open top of the trunk, at 0.45, is hidden inside the crown, which starts at
            // 0.24.
            g.AddCylinder({0, 0, 0}, 0.09f, 0.07f, 0.45f, Vec4(0.45f, 0.3f, 0.18f, 1), 6, false);
            g.AddSphere({0, 0.62f, 0}, Vec3(0.46f, 0.38f, 0.46f), kTint, 6, 9);
            g.AddSphere({0.12f, 0.82f, 0.05f}, Vec3(0.28f), Vec4(1.12f, 1.12f, 1.1f, 0), 4, 7);
            break;
        case MeshKind::Building:
            // Raised by half its height so that scaling in y grows it from the ground; the roof is
            // darkened to 82%.
            g.AddBox({0, 0.5f, 0}, {1, 1, 1}, kTint, 0.82f);
            break;
        case MeshKind::Bench:
            g.AddBox({0, 0.22f, 0.02f}, {1.f, 0.06f, 0.36f}, kTint);
            g.AddBox({0, 0.42f, -0.17f}, {1.f, 0.26f, 0.05f}, kTint);
            // The legs end at 0.2, inside the seat that begins at 0.19.
            for (float x : {-0.42f, 0.42f}) g.AddBox({x, 0.1f, 0}, {0.06f, 0.2f, 0.36f}, Vec4(0.2f, 0.2f, 0.22f, 1));
            break;
        case MeshKind::Hydrant:
            g.AddCylinder({0, 0, 0}, 0.16f, 0.14f, 0.6f, kTint, 10);
            // At the post's top, 0.6, the dome is about 0.149 wide in radius, enough to cover the
            // rim of 0.14.
            g.AddSphere({0, 0.62f, 0}, Vec3(0.15f), kTint, 5, 10);
            g.AddBox({0, 0.4f, 0}, {0.4f, 0.1f, 0.1f}, kTint);
            break;
        case MeshKind::Lamp:
            g.AddCylinder({0, 0, 0}, 0.08f, 0.05f, 2.9f, metal, 8);
            g.AddBox({0, 2.92f, 0.15f}, {0.12f, 0.06f, 0.4f}, metal);
            // The head hangs under the arm's far end; w is 1, so its colour, brighter than 1,
            // ignores the material.
            g.AddBox({0, 2.86f, 0.3f}, {0.22f, 0.06f, 0.2f}, Vec4(1.3f, 1.25f, 1.0f, 1));
            break;
        case MeshKind::Count: break;
    }
    return g;
}

}  // namespace platform::desktop
