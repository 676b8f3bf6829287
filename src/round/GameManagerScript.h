#pragma once
// Frames a level: works out and shows the level number at the start of a scene, runs the
// level-complete and level-failed sequences (feedback, the result panel with its message,
// the buttons on a timed schedule) and takes the player back to the home scene, advancing
// the level index on Next and keeping it on Retry.
#include <memory>
#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/EngineSlot.h"
#include "platform/Signal.h"

namespace platform {
class Button;
class Image;
class Text;
}  // namespace platform

namespace game {

class LevelManager;
class SlimeSkinParentScript;

class GameManagerScript : public platform::Behaviour {
    PLATFORM_CLASS(GameManagerScript)
public:
    static platform::EngineSlot<GameManagerScript> i;

    // The won panel and the unlock bar (economy/UnlockSystem, a layer above) meet through two
    // signals, so the round knows nothing of the bar but its handle:
    //  - OnWonPanelShown: the won panel is up. The bar the game reaches as UnlockSystem::i pays
    //    the level and sets `taken`; it shows the Next button itself when it is done. Untaken
    //    (a scene without a bar, the brawler's), the panel shows the button at once.
    //  - AskUnlockOffer: what the bar named by `bar` offers now (the panel's unlockSystem).
    //    Only that bar answers; no answer leaves the offer empty, as a panel without a bar has.
    struct UnlockOffer {
        bool towardsSkin = false;                  // the bar's silhouette shows: it fills towards a skin to offer
        int skinId = 0;                            // the skin it fills towards
        const platform::Image* picture = nullptr;  // the skin as the bar pictures it
    };
    static platform::EngineValue<platform::Signal<bool&>> OnWonPanelShown;
    static platform::EngineValue<platform::Signal<const platform::Behaviour*, UnlockOffer&>> AskUnlockOffer;

    // How long the panel's and the buttons' appear animations take.
    static constexpr float kAppearSeconds = 0.35f;
    static constexpr float kPunchSeconds = 0.4f;

    std::shared_ptr<LevelManager> levelManager;
    bool AutoChangeLevel = false;
    std::vector<platform::Ref<platform::SceneObject>> toDisable;
    std::vector<platform::Ref<platform::SceneObject>> Confetti;
    platform::Ref<platform::SceneObject> LevelCompletePanal;
    // The reward line of a lost round, which pays nothing; shown with the fail panel. May be empty.
    platform::Ref<platform::SceneObject> FailRewardRow;
    platform::Ref<platform::SceneObject> CurrentLevelObj;
    float waitbeforePanalShow = 0;
    int Score = 0;
    platform::Ref<platform::Text> ScoreText;
    platform::Ref<platform::Text> LevelCompleteMsg;
    platform::Ref<platform::Text> CurrentLevelTxt;
    std::string LevelSucessMsg;
    std::string LevelFaildMsg;
    platform::Color LevelSucessColor{1, 1, 1, 1};
    platform::Color LevelFaildColor{1, 0.3f, 0.3f, 1};
    platform::Ref<platform::Button> NextButton;
    platform::Ref<platform::Button> RetryButton;
    platform::Ref<platform::Button> LevelRelloadButton;
    int currentLevel = 0;  // the level number shown to the player
    bool manullyChangeLevel = false;
    int LevelIndex = 0;
    std::vector<platform::Ref<platform::SceneObject>> RvnextGOs;
    std::vector<platform::Ref<platform::SceneObject>> norrmalNextGOs;
    platform::Ref<platform::SceneObject> noThanksBtnLC_Ext;
    platform::Ref<platform::SceneObject> panelUnlockNow;
    platform::Ref<platform::SceneObject> awardPopup;  // turned about its local z
    platform::Ref<platform::Behaviour> unlockSystem;  // the unlock bar (economy/UnlockSystem) offering here
    platform::Ref<SlimeSkinParentScript> renderParent;
    platform::Ref<platform::SceneObject> renderT;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void levelComplete();
    void levelFaild();
    void showNextButton();
    void showCurrentLevelUI(bool show);
    void Next();
    void Retry(platform::Button& b);
    void ContinueBtn();
    void NoThanksBtnLC();
    void doNext();
    void doNext_NonRV();
    void UnlockNowSkinLC_Internal();
    // Reward dispatch by placement name; nothing in the game calls it.
    void OrvaneSDK_OnRewardedVideoSuccess(const std::string& s);
    void doRetry();
    void CheckNoTThanksBtn();
    bool AllUnlocked_Internal() const;
    void DoActivateUI(platform::SceneObject* obj, bool isOn);
    void LevelcompleteEffect();

    platform::Sequence ShowPanal(std::string msg, platform::Color c, bool IsPass);
    platform::Sequence showBtns(bool IsPass);
    platform::Sequence PlayWinSFX();
    platform::Sequence RotateAwardCr();

    bool allUnlockedAtShow() const { return allUnlocked; }
    float scoreCounter() const { return myFloat; }
    // The level has had its result (won or lost) in this scene.
    bool levelEnded() const { return levelEnded_; }

private:
    // Follows the player's round (arena/slimeCharacter.h) as the instance i.
    void listenToArena();
    platform::Connection levelsAsked_, playStarted_, resultHeadline_, playerEaten_, roundFailed_, roundWon_;
    // Moves the saved level index (and "LoopNumber") on by one level, looping on the last.
    void advanceLevel();
    void leaveToHome();
    static void appear(platform::SceneObject& object);

    std::string levelName;
    float myFloat = 0;
    bool allUnlocked = false;
    bool levelEnded_ = false;
};

}  // namespace game
