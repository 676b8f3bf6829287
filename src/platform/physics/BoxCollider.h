#pragma once
// A box collider. Its size also measures the object for game rules, so it stays the authored box
// (before the object's scale).
#include "platform/physics/Collider.h"

namespace platform {

class BoxCollider : public Collider {
    PLATFORM_CLASS(BoxCollider)
public:
    BoxCollider() = default;
    BoxCollider(const Vec3& center, const Vec3& size) : center_(center), size_(size), sized_(true) {}

    const Vec3& center() const { return center_; }
    const Vec3& size() const { return size_; }
    void setCenter(const Vec3& center);
    void setSize(const Vec3& size);

    ColliderShape shape() const override;

protected:
    // Without an explicit size, a box added to an object that draws something takes the
    // renderer's local bounds.
    void onAttached() override;

private:
    Vec3 center_{0, 0, 0};
    Vec3 size_{1, 1, 1};
    bool sized_ = false;
};

}  // namespace platform
