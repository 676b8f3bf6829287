#pragma once
// The loading screen's intro: once shown, it lets its fade-in play and then raises the
// "LoadNextScene" event on the screen's AnimationEvents, as an authored animation would.
// The wait has begun for the player as soon as the screen shows, so the bar moves during the
// intro too: up to introBarShare of its length, the load filling the rest.
#include "platform/Engine.h"

namespace game {

class LoadingScreenTimeline : public platform::Behaviour {
    PLATFORM_CLASS(LoadingScreenTimeline)
public:
    float introSeconds = 0.3f;
    float introBarShare = 0.5f;

    void OnEnable() override;
    void OnUpdate() override;

private:
    double shownAt_ = 0;
    bool intro_ = false;
};

}  // namespace game
