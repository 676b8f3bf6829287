#pragma once
// How a slime's body looks this frame: it reads the slime's animator (the mouth opening while
// it swallows, the stride while it runs, the wobble after a gulp) and hands the renderer the
// body's deformation and the face drawn on it: eyes that blink and look about, and a mouth.
#include "platform/Engine.h"
#include "platform/render/Animator.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace game {

class SlimeLook : public platform::Behaviour {
    PLATFORM_CLASS(SlimeLook)
public:
    // Extra squash, 0 none, positive flattens and widens (a landing or a gulp).
    float squash = 0;
    // 0 closed, 1 wide open, on top of what the animator's "OpenMouth" asks for.
    float mouthOpen = 0;
    // Where the pupils look, each axis -1 to 1 (x right, y up).
    platform::Vec2 eyeLook{0, 0};
    // Whether the face is drawn on the body.
    bool showFace = true;

    void OnStart() override;
    void OnLateUpdate() override;

private:
    void placeFace(platform::Renderer& body, float mouth, float phase);

    platform::Ref<platform::Animator> animator_;
    platform::Ref<platform::SkinnedMeshRenderer> body_;
    int openMouth_ = 0, run_ = 0;
};

}  // namespace game
