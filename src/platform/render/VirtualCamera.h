#pragma once
// A camera placement the main camera can take: a pose (its own, or following and looking at
// targets), a lens and a priority. The CameraBrain on the main camera puts the camera where
// the live virtual camera with the highest priority says.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/ActiveList.h"

namespace platform {

class Engine;

class SceneObject;

struct LensSettings {
    float fieldOfView = 60.f;  // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.f;
};

struct CameraState {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    LensSettings lens;
};

class VirtualCamera : public Component {
    PLATFORM_CLASS(VirtualCamera)
public:
    VirtualCamera() = default;
    ~VirtualCamera() override;

    int priority = 10;
    // When set, the camera sits at the follow target's position plus followOffset (world axes).
    Ref<SceneObject> follow;
    Vec3 followOffset{0, 5, -10};
    // When set, the camera turns to face it; otherwise it keeps its own rotation.
    Ref<SceneObject> lookAt;
    LensSettings lens;

    // Where this virtual camera wants the main camera this frame.
    CameraState State() const;
    // Moves its own object to State() (done by the brain every frame for the live cameras).
    void UpdatePose();

    // Counts up each time a virtual camera becomes active; the newest wins priority ties.
    std::uint64_t activationOrder() const { return activationOrder_; }

    // The active virtual camera with the highest priority; null when there is none.
    static VirtualCamera* Highest(const Engine& engine);

protected:
    void onActiveChanged(bool activeAndEnabled) override;

private:
    template <class>
    friend class ActiveList;
    std::uint64_t activationOrder_ = 0;
    std::size_t activeSlot_ = ActiveList<VirtualCamera>::npos;
};

}  // namespace platform
