#pragma once
// The home screen behind the upgrades, toggles, name field and play button. In play
// scenes it is present too, and the countdown hands the round over through TapToPlay.
#include "platform/Engine.h"

namespace platform {
class InputField;
class Text;
}

namespace game {

class UpgradeManager : public platform::Behaviour {
    PLATFORM_CLASS(UpgradeManager)
public:
    platform::Ref<platform::SceneObject> LoadingScreen;
    platform::Ref<platform::InputField> inputName;
    platform::Ref<platform::SceneObject> cashRVBtn;
    platform::Ref<platform::SceneObject> VibrationOffImg;
    platform::Ref<platform::SceneObject> SoundOffImg;  // may be empty
    platform::Ref<platform::Text> selectedModeText;   // may be empty

    void OnStart() override;

    // The play button: vibrate, wait 0.5 s, show the loading screen (which takes the game into
    // the play scene), store the typed name and start the player's slime. Once only.
    void EnterPlayMode();
    // Called by a play scene's countdown when it ends: the player's slime starts its round.
    void TapToPlay();

    // The settings toggles: vibration (stored inverted) and sound.
    void VibrationButton();
    void SoundButton();
    void ChangeSelectedText();

    // The free-cash button: 100 cash for a rewarded video, granted 1 s after the show.
    void CashRVButton();
    void CashRVButton_Internal();
    // Reward dispatch by placement name; nothing in the game calls it.
    void OrvaneSDK_OnRewardedVideoSuccess(const std::string& s);

private:
    platform::Sequence WaitForStart();
    bool enterd = false;
};

}  // namespace game
