#pragma once
// A shape to draw, described rather than stored: the front-end turns each kind into geometry.
//
// Pivots: primitives (Box, Sphere, Cylinder, Capsule, Cone, Quad, Coin) are centred on their
// pivot; things that stand on the ground (Plane, SlimeBlob, Car, Person, Tree, Building,
// Crown, Bench, Hydrant, Lamp) have their pivot at the middle of their base, so scaling
// them up keeps them on the ground. Unit sizes are listed with each kind.
#include <memory>
#include <string_view>

#include "platform/Math.h"

namespace platform {

enum class MeshKind {
    Box,         // 1 x 1 x 1
    Sphere,      // diameter 1
    Cylinder,    // diameter 1, height 1, axis y
    Capsule,     // diameter 1, height 2, axis y
    Cone,        // base diameter 1, height 1, apex up
    Plane,       // 1 x 1 on the ground (x-z), facing up
    Quad,        // 1 x 1 in x-y, facing -z (towards a camera behind it)
    SlimeBlob,   // a soft blob 1 wide and 0.8 high, with a face towards +z
    SlimeEyes,   // drawn as part of the slime blob's face; alone it draws nothing
    SlimeTongue, // drawn as part of the slime blob's mouth; alone it draws nothing
    Coin,        // disc of diameter 1, 0.15 thick, facing z
    Crown,       // band with five points, diameter 1, height 0.6
    Car,         // body and cabin, 1 wide, 0.8 high, 2 long (along z)
    Person,      // body and head, 0.5 wide, 1.8 high
    Tree,        // trunk and crown, 1 wide, 1 high
    Building,    // box 1 x 1 x 1 standing on its base, with a grid of windows on its sides
    Bench,       // seat and back, 1 wide, 0.5 high, 0.4 deep
    Hydrant,     // 0.4 wide, 0.8 high
    Lamp,        // post with a lamp head, 0.3 wide, 3 high
    Count
};

std::string_view MeshKindName(MeshKind kind);

struct Mesh {
    MeshKind kind = MeshKind::Box;
    Bounds bounds;  // local bounds before the object's scale

    // The shared description of a kind.
    static std::shared_ptr<const Mesh> Get(MeshKind kind);
    // By kind name ("Box", "SlimeBlob", ...); null when unknown.
    static std::shared_ptr<const Mesh> Find(std::string_view name);
    std::string_view name() const { return MeshKindName(kind); }
};

using MeshPtr = std::shared_ptr<const Mesh>;

}  // namespace platform
