/*
 * Works out where a virtual camera wants to be and picks the one that should lead. State derives a
 * pose from the follow and lookAt targets without changing anything, and UpdatePose writes that
 * pose to the camera's own transform. Highest compares the listed cameras by priority, then by the
 * activation number each receives when it becomes active.
 */
#include "platform/render/VirtualCamera.h"

#include "platform/ClassInfo.h"
#include "platform/Engine.h"

#include <atomic>
#include <cmath>

#include "platform/SceneObject.h"

namespace platform {

namespace {
// Only the order within one engine matters; engines on other threads count on the same clock.
std::atomic<std::uint64_t> gActivationCounter{0};
}  // namespace

const ClassInfo& VirtualCamera::StaticClass() {
    static const ClassInfo info =
        ClassBuilder<VirtualCamera>("VirtualCamera", &Component::StaticClass())
            .Field("priority", &VirtualCamera::priority)
            .Field("follow", &VirtualCamera::follow)
            .Field("followOffset", &VirtualCamera::followOffset)
            .Field("lookAt", &VirtualCamera::lookAt)
            .Computed("fieldOfView", [](const VirtualCamera& v) { return v.lens.fieldOfView; })
            .Computed("nearClipPlane", [](const VirtualCamera& v) { return v.lens.nearClipPlane; })
            .Computed("farClipPlane", [](const VirtualCamera& v) { return v.lens.farClipPlane; })
            .Build();
    return info;
}

VirtualCamera::~VirtualCamera() {
    if (activeSlot_ != ActiveList<VirtualCamera>::npos) ActiveListOf(*this).Remove(this, activeSlot_);
}

void VirtualCamera::onActiveChanged(bool activeAndEnabled) {
    if (activeAndEnabled) {
        // A fresh number on each activation lets a camera that is switched off and on again win
        // ties. The increment comes first, so 0 is left for cameras never activated.
        activationOrder_ = ++gActivationCounter;
        ActiveListOf(*this).Add(this, activeSlot_);
    } else {
        ActiveListOf(*this).Remove(this, activeSlot_);
    }
}

CameraState VirtualCamera::State() const {
    CameraState state;
    state.lens = lens;
    const Transform& own = transform();
    state.position = follow ? follow->transform().position() + followOffset : own.position();
    state.rotation = own.rotation();
    if (lookAt) {
        // Measured from the followed position, not the object's own, so the aim is right for where
        // the camera will be.
        const Vec3 dir = lookAt->transform().position() - state.position;
        // A target at the camera's position gives no direction to normalize, so the object's own
        // rotation stays.
        if (glm::length(dir) > 1e-5f) {
            const Vec3 n = glm::normalize(dir);
            // Looking almost straight up or down, the world's up is parallel to the view and
            // cannot fix the roll, so z stands in: n = (0, -1, 0) takes (0, 0, 1).
            const Vec3 up = std::abs(n.y) > 0.9999f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
            state.rotation = glm::quatLookAtLH(n, up);
        }
    }
    return state;
}

void VirtualCamera::UpdatePose() {
    const CameraState state = State();
    transform().setPosition(state.position);
    transform().setRotation(state.rotation);
}

VirtualCamera* VirtualCamera::Highest(const Engine& engine) {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : engine.Active<VirtualCamera>()) {
        if (v->destroyPending()) continue;
        // With priorities 10, 20 and 20, the later activated of the two 20s wins, whatever the
        // list order.
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationOrder_ > best->activationOrder_))
            best = v;
    }
    return best;
}

}  // namespace platform
