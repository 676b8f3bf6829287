#pragma once
// Sits on the main camera. After each frame's updates it puts the camera where the live
// virtual camera with the highest priority wants it; when that camera changes, the move is
// blended over blendTime seconds. With no virtual camera live, it leaves the camera alone,
// so a plain follow rig can drive the camera directly.
#include "platform/Behaviour.h"
#include "platform/Ref.h"
#include "platform/render/VirtualCamera.h"

namespace platform {

class Camera;

class CameraBrain : public Behaviour {
    PLATFORM_CLASS(CameraBrain)
public:
    float blendTime = 0.5f;
    // Blends run on real time, so a slowed or paused game still finishes its camera cut.
    bool ignoreTimeScale = true;

    VirtualCamera* liveCamera() const { return live_.get(); }
    bool isBlending() const { return blending_; }

    void OnLateUpdate() override;

private:
    void apply(Camera* camera, const CameraState& state);

    Ref<VirtualCamera> live_;
    CameraState from_;
    float blendElapsed_ = 0;
    bool blending_ = false;
};

}  // namespace platform
