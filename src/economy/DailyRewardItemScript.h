#pragma once
// One day of the daily reward row: its prize, its claimed mark and its colours.
#include "core/ContentTypes.h"
#include "platform/Engine.h"

namespace platform {
class Image;
class Shadow;
}  // namespace platform

namespace game {

class DailyRewardItemScript : public platform::Behaviour {
    PLATFORM_CLASS(DailyRewardItemScript)
public:
    int id = 0;  // the day's index in the row
    DailyRewardType rewardType = DailyRewardType::cash;
    int rewardAmount = 100;                          // cash, skin id or star points, by rewardType
    platform::Ref<platform::SceneObject> cashImage;  // carries the CoinsReward of a cash prize
    platform::Ref<platform::SceneObject> tickImg, crossImg;
    platform::Ref<platform::Image> bgImg, dayImg;
    platform::Ref<platform::Shadow> bgShadow, dayShadow;

    // Grants the day's prize: cash with a coin burst, a skin owned and worn at once, or stars.
    void RewardGift();

    void SetOrangeColor();  // the next day to claim
    void SetWhiteColor();   // every other day
    void EnableTick();
    void DisableTick();
    void SetupPanel();
    void SendReward() {}
};

}  // namespace game
