/*
 * Describes a box by its local centre and full size, and hands both over unscaled through shape().
 * The setters store the new value before calling shapeChanged, which reaches the physics world
 * only while the collider is registered there.
 */
#include "platform/physics/BoxCollider.h"

#include "platform/ClassInfo.h"
#include "platform/SceneObject.h"
#include "platform/render/Renderer.h"

namespace platform {

const ClassInfo& BoxCollider::StaticClass() {
    static const ClassInfo info = ClassBuilder<BoxCollider>("BoxCollider", &Collider::StaticClass())
                                      .Field("center", &BoxCollider::center_)
                                      .Field("size", &BoxCollider::size_)
                                      .Build();
    return info;
}

void BoxCollider::onAttached() {
    // Only a size given through the constructor or setSize keeps the renderer's box out. A centre
    // set alone before attaching is replaced along with the size.
    if (sized_) return;
    if (const Renderer* renderer = object().GetComponent<Renderer>()) {
        const Bounds b = renderer->localBounds();
        center_ = b.center;
        size_ = b.size;
    }
}

void BoxCollider::setCenter(const Vec3& center) {
    center_ = center;
    shapeChanged();
}

void BoxCollider::setSize(const Vec3& size) {
    size_ = size;
    sized_ = true;
    shapeChanged();
}

ColliderShape BoxCollider::shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.center = center_;
    s.size = size_;
    return s;
}

}  // namespace platform
