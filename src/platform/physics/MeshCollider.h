#pragma once
// A collider for a drawn mesh, approximated by the box of the mesh's local bounds. It is a type
// of its own because the game switches mesh colliders off separately from box colliders.
#include "platform/physics/Collider.h"

namespace platform {

class MeshCollider : public Collider {
    PLATFORM_CLASS(MeshCollider)
public:
    MeshCollider() = default;
    explicit MeshCollider(const Bounds& meshBounds) : bounds_(meshBounds), sized_(true) {}

    // The mesh's box in local space (before scale).
    const Bounds& meshBounds() const { return bounds_; }
    void setMeshBounds(const Bounds& meshBounds);

    ColliderShape shape() const override;

protected:
    // Without explicit bounds, takes the renderer's local bounds.
    void onAttached() override;

private:
    Bounds bounds_{{0, 0, 0}, {1, 1, 1}};
    bool sized_ = false;
};

}  // namespace platform
