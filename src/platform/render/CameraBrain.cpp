/*
 * Drives the transform and lens of the camera on its own object from the highest-priority virtual
 * camera. Each late update picks the winner, refreshes poses, compares the winner with live_, then
 * either copies its state or eases towards it. A blend carries its starting snapshot and elapsed
 * time from frame to frame.
 */
#include "platform/render/CameraBrain.h"

#include <algorithm>

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/render/Camera.h"

namespace platform {

const ClassInfo& CameraBrain::StaticClass() {
    static const ClassInfo info = ClassBuilder<CameraBrain>("CameraBrain", &Behaviour::StaticClass())
                                      .Field("blendTime", &CameraBrain::blendTime)
                                      .Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale)
                                      .Field("live", &CameraBrain::live_)
                                      .Field("isBlending", &CameraBrain::blending_)
                                      .Build();
    return info;
}

namespace {

LensSettings LerpLens(const LensSettings& a, const LensSettings& b, float t) {
    return {a.fieldOfView + (b.fieldOfView - a.fieldOfView) * t,
            a.nearClipPlane + (b.nearClipPlane - a.nearClipPlane) * t,
            a.farClipPlane + (b.farClipPlane - a.farClipPlane) * t};
}

}  // namespace

void CameraBrain::apply(Camera* camera, const CameraState& state) {
    transform().setPosition(state.position);
    transform().setRotation(state.rotation);
    // Without a Camera component the object still moves; only the lens is skipped.
    if (camera) {
        camera->fieldOfView = state.lens.fieldOfView;
        camera->nearClipPlane = state.lens.nearClipPlane;
        camera->farClipPlane = state.lens.farClipPlane;
    }
}

void CameraBrain::OnLateUpdate() {
    VirtualCamera* best = VirtualCamera::Highest(engine());
    if (!best) {
        live_.reset();
        blending_ = false;
        return;
    }
    Camera* camera = object().GetComponent<Camera>();
    // Poses are updated before the winner's State() is read below, and for each active virtual
    // camera with a target, not just the winner.
    for (VirtualCamera* v : engine().Active<VirtualCamera>())
        if (v->follow || v->lookAt) v->UpdatePose();

    if (live_.get() != best) {
        // With nothing live before, there is no shot to blend from, so the camera cuts straight to
        // the winner.
        const bool first = !live_;
        if (!first && blendTime > 0) {
            // Blend from wherever the camera is now, which may be mid-way through another blend.
            from_.position = transform().position();
            from_.rotation = transform().rotation();
            if (camera) from_.lens = {camera->fieldOfView, camera->nearClipPlane, camera->farClipPlane};
            blending_ = true;
            blendElapsed_ = 0;
        } else {
            blending_ = false;
        }
        live_ = best;
    }

    const CameraState target = best->State();
    if (!blending_) {
        apply(camera, target);
        return;
    }
    const TimeState& time = engine().time();
    blendElapsed_ += ignoreTimeScale ? time.unscaledDeltaTime : time.deltaTime;
    const float linear = std::clamp(blendElapsed_ / blendTime, 0.f, 1.f);
    // Eases in and out: 0.125 s into a 0.5 s blend, linear is 0.25 and t about 0.156. The target
    // is read anew each frame, so the blend follows a moving one.
    const float t = linear * linear * (3.f - 2.f * linear);
    CameraState mixed;
    mixed.position = from_.position + (target.position - from_.position) * t;
    mixed.rotation = glm::slerp(from_.rotation, target.rotation, t);
    mixed.lens = LerpLens(from_.lens, target.lens, t);
    apply(camera, mixed);
    // Cleared only after applying, so the last blended frame uses t = 1 and lands on the target.
    if (linear >= 1.f) blending_ = false;
}

}  // namespace platform
