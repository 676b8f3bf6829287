#pragma once
// A shape to draw: triangles built on the CPU (see MeshGeometry), with the hints a front-end
// needs to shade it. Meshes are immutable once made and shared by every renderer that draws
// them; a front-end uploads each one the first time it is drawn and keeps it by id.
//
// The engine ships the primitives below. Everything else (a car, a tree, a character's body)
// is made by the game with Mesh::Create from its own geometry.
//
// Pivots: primitives are centred on their pivot, except the plane, which lies on it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/render/MeshGeometry.h"

namespace platform {

enum class PrimitiveMesh {
    Box,       // 1 x 1 x 1
    Sphere,    // diameter 1
    Cylinder,  // diameter 1, height 1, axis y
    Capsule,   // diameter 1, height 2, axis y
    Cone,      // base diameter 1, height 1, apex up
    Plane,     // 1 x 1 on the ground (x-z), facing up
    Quad,      // 1 x 1 in x-y, facing -z (towards a camera behind it)
    Count
};

// How a front-end shades a mesh.
enum class MeshShading {
    Lit,     // flat-shaded per vertex
    Facade,  // per vertex, with a grid of lit windows on the sides (buildings)
    Soft,    // per pixel, glossy, deformed by the renderer's shader parameters (soft bodies)
};

struct MeshOptions {
    MeshShading shading = MeshShading::Lit;
    bool twoSided = false;     // drawn from both sides (flat sheets)
    bool groundShadow = true;  // casts a soft blob shadow on the ground below it
};

class Mesh {
public:
    // A mesh from its geometry. Its bounds are those of the geometry unless given; empty
    // geometry makes a mesh that draws nothing but still has bounds (a placeholder that
    // behaviours measure or pose).
    static std::shared_ptr<const Mesh> Create(std::string name, MeshGeometry geometry, MeshOptions options = {});
    static std::shared_ptr<const Mesh> Create(std::string name, MeshGeometry geometry, const Bounds& bounds,
                                              MeshOptions options = {});

    // The shared primitive.
    static std::shared_ptr<const Mesh> Get(PrimitiveMesh primitive);
    // A primitive by name ("Box", "Sphere", ...); null when unknown.
    static std::shared_ptr<const Mesh> FindPrimitive(std::string_view name);

    const std::string& name() const { return name_; }
    const Bounds& bounds() const { return bounds_; }  // local bounds before the object's scale
    const MeshGeometry& geometry() const { return geometry_; }
    const MeshOptions& options() const { return options_; }
    bool empty() const { return geometry_.indices.empty(); }
    // Unique for the life of the process, never reused: front-ends key their uploads by it.
    std::uint32_t id() const { return id_; }

private:
    Mesh() = default;
    std::string name_;
    Bounds bounds_;
    MeshGeometry geometry_;
    MeshOptions options_;
    std::uint32_t id_ = 0;
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace platform
