#pragma once
// A simulated body. Its shape is made of the solid (non-trigger) colliders on its own object;
// colliders on child objects ride along and report trigger contacts to this object as well,
// but do not shape the body. Removing the component leaves the object's colliders in place as
// plain, unsimulated colliders.
#include <cstdint>

#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

namespace detail {
struct BodyProxy;
}

enum class ForceMode {
    Force,           // mass * distance / s^2, applied over the next step
    Acceleration,    // distance / s^2, applied over the next step whatever the mass
    Impulse,         // mass * distance / s, at once
    VelocityChange,  // distance / s, at once whatever the mass
};

// Bit flags for Rigidbody::constraints.
enum RigidbodyConstraints : unsigned {
    FreezeNone = 0,
    FreezePositionX = 1u << 1,
    FreezePositionY = 1u << 2,
    FreezePositionZ = 1u << 3,
    FreezeRotationX = 1u << 4,
    FreezeRotationY = 1u << 5,
    FreezeRotationZ = 1u << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

class Rigidbody : public Component {
    PLATFORM_CLASS(Rigidbody)
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second
    void setAngularVelocity(const Vec3& w);

    // World pose of the body; setting it moves the object at once.
    Vec3 position() const;
    void setPosition(const Vec3& p);
    Quat rotation() const;
    void setRotation(const Quat& q);

    float mass() const { return mass_; }
    void setMass(float mass);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    // A kinematic body follows its object's transform and pushes dynamic bodies; forces and
    // gravity do not move it.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    float drag() const { return drag_; }
    void setDrag(float drag);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag);
    unsigned constraints() const { return constraints_; }
    void setConstraints(unsigned flags);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;
    void WakeUp();

protected:
    void onActiveChanged(bool activeAndEnabled) override;
    void onDetached() override;

private:
    friend class PhysicsWorld;
    void applySettings();

    float mass_ = 1.f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    unsigned constraints_ = FreezeNone;
    // Kept while the body is out of the world, handed to it when it joins.
    Vec3 velocity_{0, 0, 0};
    Vec3 angularVelocity_{0, 0, 0};
    detail::BodyProxy* proxy_ = nullptr;  // owned by the physics world while registered
};

}  // namespace platform
