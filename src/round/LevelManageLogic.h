#pragma once
// Gets a play scene's round going: hands its percentage labels and its swallow points to
// GameMode, applies a pending
// start-bigger reward, re-selects the playing mode, and counts down "3", "2", "1", GO before
// handing over to the player's slime. In the home scene it only registers itself.
#include "platform/Engine.h"
#include "platform/Signal.h"
#include "platform/EngineSlot.h"

namespace platform {
class Text;
}

namespace game {

class slimeCharacter;
class JoystickPlayerController;

class LevelManageLogic : public platform::Behaviour {
    PLATFORM_CLASS(LevelManageLogic)
public:
    static platform::EngineSlot<LevelManageLogic> Instance;

    int PlayScene = 0;
    // Raised when the countdown has run and the round is the player's (the upgrade panel
    // listens and hands over to the slime).
    platform::Signal<> onCountdownEnded;
    platform::Ref<platform::Text> CountdownText;
    platform::Ref<platform::Text> GoText;
    platform::Ref<platform::SceneObject> Tut;
    platform::Ref<JoystickPlayerController> Joystick;
    platform::Ref<platform::Text> EndScreenPercentageText;
    platform::Ref<platform::Text> LivePercentageText;
    platform::Ref<slimeCharacter> slimeChar;

    static constexpr float kCountStepSeconds = 0.85f;
    static constexpr float kGoSeconds = 0.6f;
    // The whole start countdown: three counted steps ("3", "2", "1"), then "Go".
    static constexpr float kCountdownSeconds = 3 * kCountStepSeconds + kGoSeconds;

    // The swallow points the scene holds in all: every prop, building, car and walker, worth what
    // a swallow of it pays. The Time mode's eaten share is out of this.
    int SwallowablePoints() const;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    platform::Sequence Startcountdown();
};

}  // namespace game
