/*
 * Stands in for a mesh with a box, kept as local bounds and reported as a shape of kind Box. Those
 * bounds come from the constructor, from setMeshBounds, or from the renderer when the collider is
 * attached without any.
 */
#include "platform/physics/MeshCollider.h"

#include "platform/ClassInfo.h"
#include "platform/SceneObject.h"
#include "platform/render/Renderer.h"

namespace platform {

const ClassInfo& MeshCollider::StaticClass() {
    static const ClassInfo info = ClassBuilder<MeshCollider>("MeshCollider", &Collider::StaticClass())
                                      .Computed("center", [](const MeshCollider& c) { return c.meshBounds().center; })
                                      .Computed("size", [](const MeshCollider& c) { return c.meshBounds().size; })
                                      .Build();
    return info;
}

void MeshCollider::onAttached() {
    // Explicit bounds win over the renderer's. Without either, the unit box from the field's
    // default remains.
    if (sized_) return;
    if (const Renderer* renderer = object().GetComponent<Renderer>()) bounds_ = renderer->localBounds();
}

void MeshCollider::setMeshBounds(const Bounds& meshBounds) {
    bounds_ = meshBounds;
    sized_ = true;
    shapeChanged();
}

ColliderShape MeshCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = bounds_.center;
    s.size = bounds_.size;
    return s;
}

}  // namespace platform
