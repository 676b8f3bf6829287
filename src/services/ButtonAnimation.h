#pragma once
// Gives a button some life: a slow breathing pulse, an eased press follower, or a stepped
// shrink on press and return on release. A press of the follower plays "Tap".
#include "platform/Engine.h"

namespace platform {
class UiRect;
}

namespace game {

class ButtonAnimation : public platform::Behaviour {
    PLATFORM_CLASS(ButtonAnimation)
public:
    bool sizeAnimate = true;
    bool wave = false;
    platform::Vec3 startSize{1, 1, 1};
    platform::Vec3 clickedSize{0.9f, 0.9f, 0.9f};
    platform::Ref<platform::SceneObject> buttonGO;  // defaults to the own element
    platform::Vec3 currentSize{1, 1, 1};
    float animateDistance = 0.1f;
    float animateSpeed = 1.f;
    float angle = 0.f;
    bool animating = false;
    float buttonMoveSpeed = 1.f;
    float lerpSpeed = 2.f;
    float lerpValue = 1.f;

    void OnStart() override;
    // A button hidden with its screen and shown again picks its motion up where it left it.
    void OnEnable() override;

    // Entry points for the button's press and release events.
    void SetButtonClicked(bool clicked);
    void LerpButtonClicked(bool clicked);

private:
    void StartMotion();
    platform::Sequence SizePulse();
    platform::Sequence PressFollower();
    platform::Sequence SteppedPress(bool clicked);
    platform::Transform* element();

    platform::Vec3 base_{1, 1, 1};  // the pulse's rest scale, taken once
    bool haveBase_ = false;
};

}  // namespace game
