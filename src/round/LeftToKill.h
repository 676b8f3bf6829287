#pragma once
// The VS kills-left bar: fills as rivals die and says how many are still in the arena.
#include <string>

#include "platform/Engine.h"
#include "platform/Signal.h"

namespace platform {
class Slider;
class Text;
}  // namespace platform

namespace game {

class LeftToKill : public platform::Behaviour {
    PLATFORM_CLASS(LeftToKill)
public:
    // The id of the bar's fill tween: a new update snaps a running fill to its end first.
    static constexpr int kFillTweenId = 15;
    static constexpr float kFillSeconds = 0.45f;

    platform::Ref<platform::Slider> KillSlider;
    platform::Ref<platform::Text> PlayerLeftTxt;
    // Follows the number of rivals left on the label (authored in the texts).
    std::string PlayersLeftSuffix;

    // Recounts when a slime (arena/slimeCharacter.h) names this bar, active or not.
    LeftToKill();
    void OnStart() override;

    void setUpLeftToKillSlider();
    // Recounts the rivals still listed by the player's slime.
    void UpdateKillSlider2();
    // Counts one more death, for a scene event that reports deaths one by one.
    void UpdateKillSlider();
    void Showtext();

    int totalPlayerCount() const { return totalPlayer; }
    int diedCount() const { return TotalDied; }

private:
    void slideToDied();

    int totalPlayer = 0;
    int TotalDied = 0;
    float currentValue = 0;
    platform::Connection rivalsLeftChanged_;
};

}  // namespace game
