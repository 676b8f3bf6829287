/*
 * Makes immutable meshes and serves the shared primitives. Both Create overloads end in the one
 * that takes bounds, which fills the mesh and stamps its id. Get builds the whole primitive set on
 * its first call through BuildPrimitive, and FindPrimitive turns a name into an index and defers
 * to Get.
 */
#include "platform/render/Mesh.h"

#include <array>
#include <atomic>

namespace platform {

namespace {

constexpr int kPrimitiveCount = static_cast<int>(PrimitiveMesh::Count);

// In the order of PrimitiveMesh, since the enum value is the index; a new primitive needs its name
// at the same place.
constexpr std::array<std::string_view, kPrimitiveCount> kPrimitiveNames = {"Box",  "Sphere", "Cylinder", "Capsule",
                                                                           "Cone", "Plane",  "Quad"};

std::uint32_t NextId() {
    // Starts at 1, so 0 stays the id of a mesh that Create has not stamped. Relaxed order is
    // enough because only uniqueness matters.
    static std::atomic<std::uint32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

MeshPtr BuildPrimitive(PrimitiveMesh primitive) {
    MeshGeometry g;
    const Vec4 tint = MeshGeometry::kTint;
    MeshOptions options;
    switch (primitive) {
        case PrimitiveMesh::Box: g.AddBox({0, 0, 0}, {1, 1, 1}); break;
        case PrimitiveMesh::Sphere: g.AddSphere({0, 0, 0}, Vec3(0.5f), tint, 8, 12); break;
        case PrimitiveMesh::Cylinder: g.AddCylinder({0, -0.5f, 0}, 0.5f, 0.5f, 1.f); break;
        case PrimitiveMesh::Capsule:
            // No caps, as the spheres close both ends. Their centres at y 0.5 and -0.5 with radius
            // 0.5 reach from 1 to -1, a height of 2.
            g.AddCylinder({0, -0.5f, 0}, 0.5f, 0.5f, 1.f, tint, 16, false);
            g.AddSphere({0, 0.5f, 0}, Vec3(0.5f), tint, 8, 16);
            g.AddSphere({0, -0.5f, 0}, Vec3(0.5f), tint, 8, 16);
            break;
        case PrimitiveMesh::Cone: g.AddCylinder({0, -0.5f, 0}, 0.5f, 0.f, 1.f); break;
        case PrimitiveMesh::Plane:
            g.AddPlaneXZ({0, 0, 0}, {1, 1});
            options.twoSided = true;
            options.groundShadow = false;
            break;
        case PrimitiveMesh::Quad:
            g.AddQuadXY({0, 0, 0}, {1, 1});
            options.twoSided = true;
            options.groundShadow = false;
            break;
        case PrimitiveMesh::Count: break;
    }
    return Mesh::Create(std::string(kPrimitiveNames[static_cast<std::size_t>(primitive)]), std::move(g), options);
}

}  // namespace

MeshPtr Mesh::Create(std::string name, MeshGeometry geometry, MeshOptions options) {
    // Measured before the call, since reading the geometry and moving it among the same arguments
    // would have no fixed order.
    const Bounds bounds = geometry.bounds();
    return Create(std::move(name), std::move(geometry), bounds, options);
}

MeshPtr Mesh::Create(std::string name, MeshGeometry geometry, const Bounds& bounds, MeshOptions options) {
    std::shared_ptr<Mesh> mesh(new Mesh());
    mesh->name_ = std::move(name);
    mesh->bounds_ = bounds;
    mesh->geometry_ = std::move(geometry);
    mesh->options_ = options;
    mesh->id_ = NextId();
    return mesh;
}

MeshPtr Mesh::Get(PrimitiveMesh primitive) {
    // Built once, even when several threads arrive together; later calls share the same meshes.
    static const auto primitives = [] {
        std::array<MeshPtr, kPrimitiveCount> out;
        for (int i = 0; i < kPrimitiveCount; ++i)
            out[static_cast<std::size_t>(i)] = BuildPrimitive(static_cast<PrimitiveMesh>(i));
        return out;
    }();
    const int i = static_cast<int>(primitive);
    // Count and values outside the enum give null.
    return (i >= 0 && i < kPrimitiveCount) ? primitives[static_cast<std::size_t>(i)] : nullptr;
}

MeshPtr Mesh::FindPrimitive(std::string_view name) {
    for (int i = 0; i < kPrimitiveCount; ++i)
        if (kPrimitiveNames[static_cast<std::size_t>(i)] == name) return Get(static_cast<PrimitiveMesh>(i));
    return nullptr;
}

}  // namespace platform
