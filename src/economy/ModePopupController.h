#pragma once
// The popup that introduces a newly opened mode on the home screen; its try-now button opens
// the mode panel with a hand pointing at the mode.
#include "platform/Engine.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game {

class GameModesUIManager;

class ModePopupController : public platform::Behaviour {
    PLATFORM_CLASS(ModePopupController)
public:
    platform::Ref<platform::SceneObject> awardImage;  // the glow turning behind the picture
    float awardRotationSpeed = -30.f;                 // degrees per second about local z
    platform::Ref<platform::Text> modeText;
    platform::Ref<platform::Image> displayImg;
    std::string timeDisplay, vsDisplay;  // the pictures of Time and VS
    platform::Color timeColor = platform::Color::White(), vsColor = platform::Color::White();
    std::string timeName = "Time", vsName = "Versus";
    platform::Ref<GameModesUIManager> modePanel;

    void OnUpdate() override;
    void SetMode(int index);
    void TryNowButton();
    int mode() const { return modeIndex; }

private:
    int modeIndex = 0;
};

}  // namespace game
