#pragma once
// The loading screen's intro: once shown, it lets its fade-in play and then raises the
// "LoadNextScene" event on the screen's AnimationEvents, as an authored animation would.
#include "platform/Engine.h"

namespace game {

class LoadingScreenTimeline : public platform::Behaviour {
    PLATFORM_CLASS(LoadingScreenTimeline)
public:
    float introSeconds = 0.3f;

    void OnEnable() override;
};

}  // namespace game
