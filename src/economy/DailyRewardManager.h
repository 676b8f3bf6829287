#pragma once
// The daily chest on the home screen: it opens once every msToWait milliseconds of wall-clock
// time, and each opening claims the next day of the row and grants that day's prize. While it
// is closed a countdown to the next opening shows.
#include <cstdint>
#include <vector>

#include "core/ContentTypes.h"
#include "platform/Engine.h"
#include "platform/EngineSlot.h"

namespace platform {
class Button;
class Text;
}  // namespace platform

namespace game {

class DailyRewardItemScript;
class StarSystem;

class DailyRewardManager : public platform::Behaviour {
    PLATFORM_CLASS(DailyRewardManager)
public:
    using DailyRewardTypes = DailyRewardType;
    static platform::EngineSlot<DailyRewardManager> Instance;

    platform::Color bgImgClr, bgShadowClr, dayImgClr, dayShadowClr;
    platform::Color brightBgClr, brightShadowClr;
    platform::Ref<platform::SceneObject> coinsDestination;
    platform::Ref<platform::SceneObject> coinsParent;
    platform::Ref<platform::SceneObject> panelGO;
    platform::Ref<StarSystem> starSystem;
    std::vector<platform::Ref<DailyRewardItemScript>> items;  // day k is entry k
    platform::Ref<platform::Button> chestButton;
    std::uint64_t lastChestOpen = 0;
    float msToWait = 5000.f;
    platform::Ref<platform::Text> timerTxt;

    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnUpdate() override;

    // The chest button.
    void ChectClick();
    // Whether the wait since the last opening is over; writes "Claim Now!" when it is.
    bool IsChestReady();
    void UpdateStars();

    // The countdown text for a number of seconds left ("Next Reward\n0h 04m 05s").
    static std::string CountdownText(platform::Engine& engine, float secondsLeft);
    // The last claimed day as stored, read into -1 .. last day.
    int latestDay() const;

private:
    float remainingSeconds() const;
    void refreshRow();
};

}  // namespace game
