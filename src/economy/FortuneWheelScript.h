#pragma once
// The fortune wheel: six coloured segments, each with a prize (cash, a skin or star points).
// One free spin; the wheel slows with a constant deceleration and the segment whose marker
// ends nearest the pin wins. Cash and points can be taken as they are or five times over for
// a video; after the prize the wheel can spin again for a video, or close.
#include <array>
#include <vector>

#include "core/ContentTypes.h"
#include "platform/Engine.h"

namespace platform {
class Image;
class Text;
}  // namespace platform

namespace game {

class CoinsReward;

class FortuneWheelScript : public platform::Behaviour {
    PLATFORM_CLASS(FortuneWheelScript)
public:
    using Rewards = WheelReward;

    platform::Ref<platform::SceneObject> panelGO;
    platform::Ref<platform::SceneObject> rotator;  // turns about its local z axis
    float rotateSpeed = 500;                       // degrees per second; wanders with every spin
    float deacceleration = 5;                      // degrees per second per second
    // The speed walk stays inside these bounds, so the wheel always turns and never spins for
    // minutes.
    float minRotateSpeed = 200, maxRotateSpeed = 1200;
    platform::Ref<platform::SceneObject> yellowT, redT, greenT, blueT, lBlueT, pinkT;
    platform::Ref<platform::SceneObject> pinGO;
    bool rotated = false;
    platform::Ref<platform::SceneObject> spinBtn, spinBtnRV, noThanksBtn;
    int loadAtLevel = 2;
    Rewards yellowReward = Rewards::cash, redReward = Rewards::cash, greenReward = Rewards::cash,
            blueReward = Rewards::cash, pinkReward = Rewards::cash, lBlueReward = Rewards::cash;
    int yellowAmount = 0, redAmount = 0, greenAmount = 0, blueAmount = 0, pinkAmount = 0, lBlueAmount = 0;
    platform::Ref<platform::Image> yellowImg, greenImg;
    float currentSpeed = 0;
    std::vector<float> dists;
    platform::Ref<CoinsReward> latestCoinsRew;
    int latestCoinsAmount = 0, latestPointsAmount = 0;
    int skinIndex = 0;
    platform::Ref<platform::SceneObject> skinBGImg;
    platform::Ref<platform::SceneObject> cashObj, skinObj, pointsObj;
    platform::Ref<platform::Text> cashRewTxt, pointsRewTxt;
    platform::Ref<platform::Image> displayImg;
    platform::Ref<platform::SceneObject> awardLight;

    void OnStart() override;

    // Buttons.
    void SpinButton();
    void SpinRVBtn();
    void NoThanksBtn();
    void ClaimCashBtn();
    void NoThanksCashBtn();
    void ClaimPointsBtn();
    void NoThanksPointsBtn();
    void EquipSkinBtn();
    void NoThanksSkinBtn();
    void LoadFortuneWheel();

    // Video grants, reached by scheduled calls of these names.
    void SpinRV_Internal();
    void ClaimCash_Internal();
    void ClaimPoints_Internal();
    // Reward dispatch by placement name; nothing in the game calls it.
    void OrvaneSDK_OnRewardedVideoSuccess(const std::string& s);
    bool IsRewardedVideoAvailable(const std::string& vID) const;

    bool spinning() const { return engine().sequences().IsRunning(spinRoutine); }
    // The segment whose marker is nearest the pin, the earlier one on a tie (-1 without markers).
    int NearestSegment();

private:
    void Spin();
    platform::Sequence SpinCr();
    platform::Sequence RotateAwardCr();
    void prizeStep(int segment);
    void showPrize(platform::SceneObject* view);
    void EnableBackBtns();
    // While a video claim waits for its grant, the prize's buttons are hidden so that nothing
    // is paid twice.
    void setPrizeButtons(bool shown);
    void payCash(int coinsMultiplier, int cashMultiplier);
    void payPoints(int multiplier);
    std::array<platform::SceneObject*, 6> markers() const;

    platform::SequenceHandle spinRoutine;
};

}  // namespace game
