#pragma once
// The playing mode the player chose, kept across scene loads; it prepares every scene for
// that mode, tracks the eaten share of the Time mode with its saved best, and owns the one
// vibration entry point with its 0.2 s guard.
#include "core/PlayingModes.h"
#include "platform/Engine.h"
#include "platform/EngineSlot.h"
#include "platform/Signal.h"

namespace platform {
class Text;
}

namespace game {

class GameMode : public platform::Behaviour {
    PLATFORM_CLASS(GameMode)
public:
    using PlayingModes = game::PlayingModes;

    static platform::EngineSlot<GameMode, platform::SlotRule::FirstStays> i;

    PlayingModes _playingMode = PlayingModes::Classical;
    int TotalSwallowables = 1;
    int TotalEatenByPlayer = 0;
    int TimeInSec = 90;
    platform::Ref<platform::Text> EndScreenPercentageText;
    platform::Ref<platform::Text> LivePercentageText;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void SelectMode(PlayingModes Mode);
    void SetupTimeMode(int _Time);
    void SetupVSMode();
    float CalculateEatenPercentage() const;
    float CalculateAddedPercent(int v) const;
    void showLiveEatenPercent();
    void GameModeResult();
    void TimerModeResult();
    void Vibrate(long amount);

    bool bestAchived() const { return bestAchived_; }
    bool vibrationGuarded() const { return resetBool_; }

private:
    platform::Sequence ResetCr();
    // Answers the slimes' questions and calls (arena/slimeCharacter.h) as the instance i.
    void listenToArena();
    platform::Connection modeAsked_, buzz_, timeRoundStarted_, eatenInTimeRound_, roundResult_;

    bool bestAchived_ = false;
    bool resetBool_ = false;
};

// "0.00"-style formatting with exactly two decimals and a point as separator.
std::string TwoDecimals(float value);

}  // namespace game
