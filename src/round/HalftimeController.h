#pragma once
// The halftime offer: the round all but freezes while the panel offers a rewarded video that
// makes the player's slime bigger at once. Declining, or letting the countdown run out,
// resumes the round; running out asks for an interstitial first.
#include <string>

#include "platform/Engine.h"

namespace platform {
class Text;
}

namespace game {

class HalftimeController : public platform::Behaviour {
    PLATFORM_CLASS(HalftimeController)
public:
    // The round's speed while the offer is open: each 0.1 s step of the countdown lasts
    // 1,000 s, so in practice the panel waits for the player.
    static constexpr float kFrozenTimeScale = 0.0001f;
    static constexpr int kCountFrom = 6;
    static constexpr float kStepSeconds = 0.1f;
    // The reward: this much more scale on each axis, and these points.
    static constexpr float kGrowBy = 2.5f;
    static constexpr int kBonusPoints = 50;

    platform::Ref<platform::Text> timerTxt;

    void OnStart() override;

    // The panel's video button.
    void GetBiggerRV();
    // The grant, 1 s after the video was shown.
    void GetBigger_Internal();
    // Resumes the round; with s, an interstitial is asked for first.
    void NoThanks(bool s);
    void OrvaneSDK_OnRewardedVideoSuccess(const std::string& s);

private:
    platform::Sequence countDown();
    void resume();
};

}  // namespace game
