#pragma once
// The pause menu: Escape or a controller's start button holds the game still and offers to
// resume, go home or quit; a game that loses the player's attention pauses by itself, as a
// phone game does when it goes to the background.
#include "platform/Engine.h"

namespace game {

struct Content;

class PauseMenu : public platform::Behaviour {
    PLATFORM_CLASS(PauseMenu)
public:
    platform::Ref<platform::SceneObject> panel;
    // Whether losing focus pauses here (a round does; the home screen has nothing running).
    bool pauseOnFocusLoss = true;

    bool isPaused() const { return paused_; }
    void Pause();
    void Resume();
    void GoHome();
    void Quit();

    void OnUpdate() override;
    void OnDestroy() override;

private:
    bool paused_ = false;
    float heldTimeScale_ = 1;
};

// Builds the menu on a canvas of its own above every other. inRound: the menu offers the way
// home and pauses when focus goes.
PauseMenu& BuildPauseMenu(platform::Engine& engine, const Content& content, bool inRound);

}  // namespace game
