#pragma once
// The behaviour of every slime in the arena: the one the player steers (isEnemy false) and
// every rival bot (isEnemy true). It loads its level data, dresses itself in its skin,
// starts the round, and each frame takes its size band, grows towards its target scale and
// sets its speed.
//
// One class, its implementation split by concern: slimeCharacter.cpp (fields, start, skin, the
// per-frame driver), slimeCharacterSteering.cpp (camera ray and arena bounds),
// slimeCharacterSwallowing.cpp, slimeCharacterPoints.cpp, slimeCharacterBots.cpp and
// slimeCharacterRoundEnd.cpp (duels, death, the timer and the result screen).
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/PlayingModes.h"
#include "platform/Engine.h"
#include "platform/EngineSlot.h"
#include "platform/Prefab.h"
#include "platform/Signal.h"
#include "platform/render/Material.h"

namespace platform {
class Animator;
class Image;
class NavMeshAgent;
class ParticleSystem;
class SkinnedMeshRenderer;
class Text;
}  // namespace platform

namespace game {

class JoystickPlayerController;
class MakeTransparent;
class playerFollower;
class SlimeSkinParentScript;

// What the slime reads of one level of the round's level list.
struct SlimeLevel {
    platform::MaterialPtr SkinMat;  // may be empty
    bool AlwaysWin = false;
    float AutoGrowValue = 0.f;
};

class slimeCharacter : public platform::Behaviour {
    PLATFORM_CLASS(slimeCharacter)
public:
    using PlayingModes = game::PlayingModes;

    // Extra seconds the rewarded extra-time offer grants.
    static constexpr int kExtraTimeSeconds = 30;
    // How long a death burst outlives its slime.
    static constexpr float kDeathBurstSeconds = 10.f;

    slimeCharacter();

    // --- role and references (authored) ---
    bool isEnemy = false;
    platform::Ref<platform::Animator> anim;
    int run = 0;        // animator id of "Run"
    int openMouth = 0;  // animator id of "OpenMouth"
    platform::Ref<JoystickPlayerController> playerController;
    float SlimeScaleValue = 0.3f;
    // The body swells by this share for a moment when a swallow lands (0: no pulse).
    float growthPulse = 0;
    float growthPulseSeconds = 0.3f;
    float cameraDistMultiplyer = 4.f;
    float SpeedMultiplyer = 1.f;
    float speedPerUpgradeLevel = 0.1f;  // move speed added per bought speed upgrade
    // The bought speed ("SpeedLevel" x speedPerUpgradeLevel), kept on top of whatever speed base
    // the size band sets, so an upgrade is felt at every size. 0 for bots.
    float upgradeSpeed = 0;
    // How far (in L*a*b* units) a bot's body colour must stay from the player's.
    float botLookMinColourDistance = 0;
    // Points added to a round that ends with the player alive, per bought score upgrade.
    static constexpr int kPointsPerScoreLevel = 10;
    int cashPerUpgradeLevel = 0;  // cash added to a won round's reward per bought cash upgrade
    platform::Ref<game::playerFollower> playerFollower;
    float initialMoveSpeed = 0;
    platform::Ref<platform::SceneObject> WayPointHolder;
    platform::Ref<platform::SceneObject> InsideMouth;
    platform::Ref<platform::ParticleSystem> DeathParticle;
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<platform::SceneObject> CamRayOrigin;
    platform::Ref<platform::Text> TimerText;
    platform::Ref<platform::Text> KillsText;
    platform::Ref<platform::SceneObject> Tut;
    platform::Ref<platform::SceneObject> CrownObj;
    platform::Ref<platform::SkinnedMeshRenderer> Body;
    platform::Ref<platform::SkinnedMeshRenderer> eyes;
    platform::Ref<platform::SkinnedMeshRenderer> Tongue;
    platform::MaterialPtr newSkinMat;
    platform::Ref<platform::SceneObject> UpgradeObj;
    platform::Ref<platform::Text> CashText;
    platform::Prefab PointObj;
    platform::Ref<platform::SceneObject> PointParent;
    bool AutoGrow = false;
    bool AutoGrowMin = false;
    platform::Ref<platform::SceneObject> VibrationButton;
    platform::Ref<platform::Text> bestPercentText;
    platform::Ref<platform::SceneObject> halftimePanel;
    platform::Ref<platform::SceneObject> EnemyParent;
    platform::Ref<platform::SkinnedMeshRenderer> initMat;
    platform::Color initTrailClr{0.6f, 1.f, 0.6f, 1.f};
    platform::Ref<SlimeSkinParentScript> slimeSkinParent;
    platform::Ref<platform::ParticleSystem> scaleUpParticle;
    platform::Ref<platform::Text> TotalPointText;
    platform::Prefab TimeReminderObj;
    platform::Ref<platform::Text> BestScoreText;
    std::uint32_t Hitlayer = 0xFFFFFFFFu;
    platform::Ref<platform::ParticleSystem> tail;
    platform::Ref<platform::Behaviour> leaderboard;  // the round's Leaderboard
    int IncrTime = 0;
    platform::Ref<platform::SceneObject> increaseTimePanel;
    platform::Ref<platform::Text> ScoreResultText;
    platform::Prefab adNAPrefab;
    platform::Ref<platform::Text> RankText;
    std::vector<std::string> LevelCompleteText;
    platform::Ref<platform::SceneObject> BorderDashLine;
    platform::Ref<platform::Behaviour> KillSlider;  // the round's LeftToKill (VS)

    // --- run-time state ---
    bool IsGameOver = false;
    int TotalKill = 0;
    bool IsGameStarted = false;
    int Rank = 0;
    int CurrentLevel = 0;
    bool alwaysWin = false;
    float autoGrowValue = 0;
    bool playerStartedPlaying = false;
    std::vector<int> randomInt;
    std::vector<platform::Ref<slimeCharacter>> listofEnemies;
    platform::Color currentSlimeColor{0, 1, 0, 1};
    std::string PlayerName;
    int TotalPoints = 0;
    platform::Ref<platform::Behaviour> scoreBar;  // the round's ScoreBarInfo of this slime
    int sceneIndex = 0;
    bool playingSFX = false;
    float targetScale = 0;
    bool playingJiggle = false;
    bool Swallowing = false;
    float _time = 0;
    std::vector<platform::Ref<slimeCharacter>> slimeCharacters;
    std::vector<platform::Ref<MakeTransparent>> madeTransparent;
    platform::Ref<platform::SceneObject> destinationWayPoint;
    platform::Ref<platform::SceneObject> Target;
    std::vector<platform::Ref<platform::SceneObject>> allWayPoints;
    int incrementTime = 0;
    bool responded = false;
    bool askedForTime = false;
    bool timeResponse = false;
    bool bestAchived = false;
    float originalScaleValue = 0;
    float OriginalSpeedMultiplier = 0;

    // The player's slime of the current scene. Not cleared when its scene unloads; reads empty
    // once that slime is destroyed.
    static platform::EngineSlot<slimeCharacter> Player;
    // Raised each time the player's slime eats another slime.
    static platform::EngineValue<platform::Signal<>> OnKilledOther;
    // Raised as the player's round ends with the cash it pays (0 for a lost round), and again
    // once the lost round's result panel is up; the unlock bar listens.
    static platform::EngineValue<platform::Signal<int>> OnRoundCash;
    static platform::EngineValue<platform::Signal<>> OnRoundLost;

    // --- what the round hears from the arena ------------------------------------------------
    // The round (round/, the layer above) runs the mode, the panels and the result screen;
    // the slime knows none of it. Each signal is raised exactly where the slime once called
    // the round itself, and each has listeners of one round class only, so the effects of a
    // frame keep their order. The listeners keep the old guards: GameMode and
    // GameManagerScript answer only as the instance the game reaches as their `i` (none: no
    // effect, as before); a panel wired to a slime (its score bar, the leaderboard, the
    // kills-left bar) answers only when it is the one named in the call.
    //
    // What the slime reads comes back through the call: the listener writes into the
    // argument passed by reference, which keeps its default when nobody answers.
    static platform::EngineValue<platform::Signal<PlayingModes&>> AskPlayingMode;  // GameMode: its mode
    static platform::EngineValue<platform::Signal<std::vector<SlimeLevel>&>>
        AskLevels;  // GameManagerScript: the level list
    // The score bar among the components of the object, if any (the first listed).
    static platform::EngineValue<platform::Signal<platform::SceneObject&, platform::Behaviour*&>> AskScoreBar;
    static platform::EngineValue<platform::Signal<long>> OnBuzz;          // GameMode vibrates, milliseconds
    static platform::EngineValue<platform::Signal<>> OnTimeRoundStarted;  // GameMode: a new eaten share
    // A Time round's player ate `points`; GameMode counts and shows them, and writes the share
    // of the city they add (percent).
    static platform::EngineValue<platform::Signal<int, float&>> OnEatenInTimeRound;
    static platform::EngineValue<platform::Signal<>> OnRoundResult;  // GameMode: its mode's result
    static platform::EngineValue<platform::Signal<>> OnPlayStarted;  // GameManagerScript: hides the level badge
    static platform::EngineValue<platform::Signal<const std::string&>>
        OnResultHeadline;                                            // GameManagerScript: the won panel's words
    static platform::EngineValue<platform::Signal<>> OnPlayerEaten;  // GameManagerScript: before the lost panel
    static platform::EngineValue<platform::Signal<>> OnRoundFailed;  // GameManagerScript: the lost sequence
    static platform::EngineValue<platform::Signal<>> OnRoundWon;     // GameManagerScript: the won sequence
    // The named panel of the round: a score bar takes its score, or learns its slime died;
    // the leaderboard re-ranks; the kills-left bar recounts the rivals.
    static platform::EngineValue<platform::Signal<platform::Behaviour*, int>> OnBarScore;
    static platform::EngineValue<platform::Signal<platform::Behaviour*>> OnBarSlimeDied;
    static platform::EngineValue<platform::Signal<platform::Behaviour*>> OnRankingChanged;
    static platform::EngineValue<platform::Signal<platform::Behaviour*>> OnRivalsLeftChanged;
    // The playing mode as the round has it (Classical when there is no round).
    static PlayingModes PlayingMode();

    // --- hooks ---
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;

    // --- operations ---
    void ReadyToStart();
    void StartTheGame();
    void StartAccordingToGameMode(PlayingModes mode);
    void StartBigger();
    void setTargetScale(float scaleValue);
    void setupSlime();
    void RefreshSkin();
    void ActiveTrails(bool enable);
    platform::Sequence enableTrails();
    void ResizeSlime();
    void refreshCash();
    void ShowAdNA();

    // Steering and camera.
    void checkIfObjectBlockingView();
    void ClampPlayerPosition();

    // Swallowing.
    void Absorbe(platform::SceneObject& target);
    void completeAbsorbing(platform::SceneObject& dest);
    void playJiggleEffect();
    void pulseBody();
    platform::Sequence playJiggle();
    void playMouthOpen();
    platform::Sequence mouthAnimation();
    void PlaySwallowSfx(float size);
    platform::Sequence playSwallowSound(std::string SoundName, float Wait);
    platform::Sequence resetSfx();
    // Whether a box of this size fits the slime with the margin: one small side is enough.
    bool Fits(const platform::Vec3& box, float margin) const;

    // Points and ranking.
    void showPoint(float Scale);
    void addPoints(int p);
    void UpdateRank();
    static int PointsForSize(float Scale);

    // Duels, death and the end of the round.
    // Whether this slime is clearly the larger one in a touch with the other; slimes within
    // the margin of each other pass without harm.
    bool Outweighs(const slimeCharacter& other) const;
    // Whether this slime would eat the other on touching it: clearly larger and, in the VS
    // mode, with at least as many points.
    bool WouldEat(const slimeCharacter& other) const;
    void Death();
    void PlayerDied();
    void KilledOtherEnemy();
    void UpdateOtherSlimeCount();
    void setupLevelCompleteScreen();
    // The cash a won round pays at this rank with this score upgrade level.
    static int CashRewardFor(int rank, int scoreLevel);

    // Bots.
    void SetupBotSlime();
    void moveRandomly();
    void makeEnemiesAutoGrow();
    int GetRandomInt();

    // Round timer.
    static constexpr int kTimedRoundSeconds = 90;  // Classical and Time rounds, before IncrTime
    platform::Sequence Timer(int time);
    // The seconds a timed round of this mode lasts (the Time mode adds IncrTime).
    int roundSeconds(PlayingModes mode) const;
    void TimerOver();
    void AskForTime();
    void RegisterResponse(bool response);
    void TimeIncreaseRV_Internal();
    void OrvaneSDK_OnRewardedVideoSuccess(const std::string& s);

    // The scene object of the leaderboard panel, if any.
    platform::SceneObject* leaderboardObject() const;
    // Uniform scale read the way the rules read it.
    float heightScale() const;
    float widthScale() const;
    // How far apart the two bodies' colours look (L*a*b* distance).
    float lookDistanceTo(const slimeCharacter& other) const;

private:
    void swallow(platform::SceneObject& thing, const platform::Vec3& box);
    void dressInSkin(int skinId);
    // The colour of the trail, the death burst and the badge for the equipped skin.
    platform::Color trailColourFor(int skinId) const;
    void applySizeBand(float dt);
    void applyGrowth(float dt);
    void applySpeed();
    void moveCameraOffset();
    void setRun(bool running);
    void writeScoreRow();
    void duel(slimeCharacter& other);
    void showTimeReminder(int seconds);
    void writeTimerLabel(int seconds);
    void closeTimeOffer();
    static platform::Color tailColor(const platform::ParticleSystem* particle);
};

}  // namespace game
