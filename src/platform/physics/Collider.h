#pragma once
// Base of every collider: a shape in the object's local space that the physics world keeps in
// step with the object's world transform (position, rotation and scale, every physics step).
//
// A trigger collider reports contacts to behaviours instead of blocking rigid bodies. A pair of
// colliders reports begin / stay / end when at least one of the two is a trigger. Tag and layer
// are the object's.
#include <cstdint>
#include <string_view>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Rigidbody;
class PhysicsWorld;
namespace detail {
struct ColliderProxy;
}

// Local-space description of a collider's shape, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vec3 center{0, 0, 0};
    Vec3 size{1, 1, 1};   // box: full size
    float radius = 0.5f;  // sphere and capsule
    float height = 2.f;   // capsule: full height, caps included
    int axis = 1;         // capsule: 0 = x, 1 = y, 2 = z

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

// A shape's sizes under a world scale (the length of each local axis), as the physics world
// builds it and as bounds report it. No extent falls below kMinExtent, so a collider scaled
// to nothing stays a valid, tiny shape.
struct ScaledColliderShape {
    static constexpr float kMinExtent = 1e-4f;
    Vec3 halfSize{0, 0, 0};  // box
    float radius = 0;        // sphere and capsule
    float halfCylinder = 0;  // capsule: half the length between the caps' centres
    int axis = 1;            // capsule
};
ScaledColliderShape ScaleColliderShape(const ColliderShape& shape, const Vec3& scale);

class Collider : public Component {
    PLATFORM_CLASS(Collider)
public:
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);

    // World-space box around the collider (also while it is disabled).
    Bounds bounds() const;
    // The rigid body that carries this collider: on its own object or the nearest ancestor.
    Rigidbody* attachedRigidbody() const;

    bool CompareTag(std::string_view tag) const;
    int layer() const;

    // Whether the collider currently takes part in the physics world.
    bool inWorld() const { return proxy_ != nullptr; }
    // In the world and static: it has not moved since it joined (see PhysicsWorld).
    bool staticInWorld() const;

    virtual ColliderShape shape() const = 0;

protected:
    Collider() = default;

    // Subclasses call this after a shape field changed.
    void shapeChanged();

    void onActiveChanged(bool activeAndEnabled) override;
    void onDetached() override;

private:
    friend class PhysicsWorld;
    bool isTrigger_ = false;
    detail::ColliderProxy* proxy_ = nullptr;  // owned by the physics world while registered
    std::uint32_t id_ = 0;                    // stable per world; orders contacts deterministically
    bool moving_ = false;                     // seen moving once: stays out of the static set
};

}  // namespace platform
