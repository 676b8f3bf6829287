// The slime's core: its fields, creation, start, skin and the per-frame driver.
#include "arena/slimeCharacter.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "arena/AllPlayerNames.h"
#include "arena/JoystickPlayerController.h"
#include "arena/MakeTransparent.h"
#include "arena/playerFollower.h"
#include "arena/slimeCharacterHelpers.h"
#include "core/SceneIndices.h"
#include "core/GameContext.h"
#include "core/SaveKeys.h"
#include "arena/SlimeSkinParentScript.h"
#include "platform/ClassInfo.h"
#include "platform/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "arena/FaceArrowScript.h"
#include "arena/FaceToCam.h"
#include "services/AudioManager.h"
#include "services/DesignEvents.h"

namespace game {

using platform::Color;
using platform::Ref;
using platform::SceneObject;
using platform::Vec3;
using namespace slime_detail;

// Claimed in OnCreate by the slime that is not an enemy. Bots read shared round state through it,
// such as slimeCharacters, alwaysWin, autoGrowValue and IsGameOver, so its users here test it for
// null first.
platform::EngineSlot<slimeCharacter> slimeCharacter::Player;
platform::EngineValue<platform::Signal<>> slimeCharacter::OnKilledOther;
platform::EngineValue<platform::Signal<int>> slimeCharacter::OnRoundCash;
platform::EngineValue<platform::Signal<>> slimeCharacter::OnRoundLost;
// The Ask signals return their answer through a reference argument. The caller fills in a default
// first, and that default stands when no listener changes it: Classical, an empty level list, a
// null score bar.
platform::EngineValue<platform::Signal<slimeCharacter::PlayingModes&>> slimeCharacter::AskPlayingMode;
platform::EngineValue<platform::Signal<std::vector<SlimeLevel>&>> slimeCharacter::AskLevels;
platform::EngineValue<platform::Signal<platform::SceneObject&, platform::Behaviour*&>> slimeCharacter::AskScoreBar;
platform::EngineValue<platform::Signal<long>> slimeCharacter::OnBuzz;
platform::EngineValue<platform::Signal<>> slimeCharacter::OnTimeRoundStarted;
platform::EngineValue<platform::Signal<int, float&>> slimeCharacter::OnEatenInTimeRound;
platform::EngineValue<platform::Signal<>> slimeCharacter::OnRoundResult;
platform::EngineValue<platform::Signal<>> slimeCharacter::OnPlayStarted;
platform::EngineValue<platform::Signal<const std::string&>> slimeCharacter::OnResultHeadline;
platform::EngineValue<platform::Signal<>> slimeCharacter::OnPlayerEaten;
platform::EngineValue<platform::Signal<>> slimeCharacter::OnRoundFailed;
platform::EngineValue<platform::Signal<>> slimeCharacter::OnRoundWon;
platform::EngineValue<platform::Signal<platform::Behaviour*, int>> slimeCharacter::OnBarScore;
platform::EngineValue<platform::Signal<platform::Behaviour*>> slimeCharacter::OnBarSlimeDied;
platform::EngineValue<platform::Signal<platform::Behaviour*>> slimeCharacter::OnRankingChanged;
platform::EngineValue<platform::Signal<platform::Behaviour*>> slimeCharacter::OnRivalsLeftChanged;

namespace {
// A stored name equal to this text counts as no name at all, and OnStart shows "You" instead.
constexpr const char* kNoNamePlaceholder = "Your Name...";
}  // namespace

// The table is a function-local static, built on the first call and shared afterwards. newSkinMat
// is exposed as its material's name, empty when there is none, and scale is taken from the
// transform.
const platform::ClassInfo& slimeCharacter::StaticClass() {
    using C = slimeCharacter;
    static const platform::ClassInfo info =
        platform::ClassBuilder<C>("slimeCharacter", &platform::Behaviour::StaticClass())
            .Field("isEnemy", &C::isEnemy)
            .Field("anim", &C::anim)
            .Field("run", &C::run)
            .Field("openMouth", &C::openMouth)
            .Field("playerController", &C::playerController)
            .Field("SlimeScaleValue", &C::SlimeScaleValue)
            .Field("cameraDistMultiplyer", &C::cameraDistMultiplyer)
            .Field("SpeedMultiplyer", &C::SpeedMultiplyer)
            .Field("speedPerUpgradeLevel", &C::speedPerUpgradeLevel)
            .Field("upgradeSpeed", &C::upgradeSpeed)
            .Field("botLookMinColourDistance", &C::botLookMinColourDistance)
            .Field("playerFollower", &C::playerFollower)
            .Field("initialMoveSpeed", &C::initialMoveSpeed)
            .Field("WayPointHolder", &C::WayPointHolder)
            .Field("InsideMouth", &C::InsideMouth)
            .Field("DeathParticle", &C::DeathParticle)
            .Field("agent", &C::agent)
            .Field("CamRayOrigin", &C::CamRayOrigin)
            .Field("TimerText", &C::TimerText)
            .Field("KillsText", &C::KillsText)
            .Field("IsGameOver", &C::IsGameOver)
            .Field("TotalKill", &C::TotalKill)
            .Field("Tut", &C::Tut)
            .Field("IsGameStarted", &C::IsGameStarted)
            .Field("Rank", &C::Rank)
            .Field("CrownObj", &C::CrownObj)
            .Field("CurrentLevel", &C::CurrentLevel)
            .Field("Body", &C::Body)
            .Field("eyes", &C::eyes)
            .Field("Tongue", &C::Tongue)
            .Computed("newSkinMat", [](const C& s) { return s.newSkinMat ? s.newSkinMat->name : std::string(); })
            .Field("UpgradeObj", &C::UpgradeObj)
            .Field("CashText", &C::CashText)
            .Field("PointParent", &C::PointParent)
            .Field("AutoGrow", &C::AutoGrow)
            .Field("AutoGrowMin", &C::AutoGrowMin)
            .Field("alwaysWin", &C::alwaysWin)
            .Field("autoGrowValue", &C::autoGrowValue)
            .Field("VibrationButton", &C::VibrationButton)
            .Field("playerStartedPlaying", &C::playerStartedPlaying)
            .Field("bestPercentText", &C::bestPercentText)
            .Field("halftimePanel", &C::halftimePanel)
            .Field("EnemyParent", &C::EnemyParent)
            .Field("initTrailClr", &C::initTrailClr)
            .Field("slimeSkinParent", &C::slimeSkinParent)
            .Field("randomInt", &C::randomInt)
            .Field("listofEnemies", &C::listofEnemies)
            .Field("currentSlimeColor", &C::currentSlimeColor)
            .Field("scaleUpParticle", &C::scaleUpParticle)
            .Field("PlayerName", &C::PlayerName)
            .Field("TotalPoints", &C::TotalPoints)
            .Field("TotalPointText", &C::TotalPointText)
            .Field("scoreBar", &C::scoreBar)
            .Field("BestScoreText", &C::BestScoreText)
            .Field("sceneIndex", &C::sceneIndex)
            .Field("Hitlayer", &C::Hitlayer)
            .Field("tail", &C::tail)
            .Field("playingSFX", &C::playingSFX)
            .Field("targetScale", &C::targetScale)
            .Field("playingJiggle", &C::playingJiggle)
            .Field("Swallowing", &C::Swallowing)
            .Field("_time", &C::_time)
            .Field("slimeCharacters", &C::slimeCharacters)
            .Field("madeTransparent", &C::madeTransparent)
            .Field("leaderboard", &C::leaderboard)
            .Field("destinationWayPoint", &C::destinationWayPoint)
            .Field("Target", &C::Target)
            .Field("allWayPoints", &C::allWayPoints)
            .Field("IncrTime", &C::IncrTime)
            .Field("incrementTime", &C::incrementTime)
            .Field("increaseTimePanel", &C::increaseTimePanel)
            .Field("responded", &C::responded)
            .Field("askedForTime", &C::askedForTime)
            .Field("timeResponse", &C::timeResponse)
            .Field("bestAchived", &C::bestAchived)
            .Field("ScoreResultText", &C::ScoreResultText)
            .Field("RankText", &C::RankText)
            .Field("LevelCompleteText", &C::LevelCompleteText)
            .Field("originalScaleValue", &C::originalScaleValue)
            .Field("OriginalSpeedMultiplier", &C::OriginalSpeedMultiplier)
            .Field("BorderDashLine", &C::BorderDashLine)
            .Field("KillSlider", &C::KillSlider)
            .Method("TimeIncreaseRV_Internal", &C::TimeIncreaseRV_Internal)
            .Computed("scale", [](const C& s) { return s.transform().localScale(); })
            .Build();
    return info;
}

slimeCharacter::slimeCharacter()
    : run(platform::Animator::StringToHash("Run")), openMouth(platform::Animator::StringToHash("OpenMouth")) {}

// Asks afresh on each call and stores nothing, so a caller that needs one consistent answer keeps
// the result in a local, as OnStart does.
slimeCharacter::PlayingModes slimeCharacter::PlayingMode() {
    PlayingModes mode = PlayingModes::Classical;
    AskPlayingMode->Invoke(mode);
    return mode;
}

// Height picks the size band and gates growth, while width feeds speed, the camera and the bots'
// comparison with the player. applyGrowth pulls all the axes towards one value, which brings the
// two together.
float slimeCharacter::heightScale() const { return transform().localScale().y; }
float slimeCharacter::widthScale() const { return transform().localScale().x; }

platform::SceneObject* slimeCharacter::leaderboardObject() const {
    return leaderboard ? &leaderboard->object() : nullptr;
}

// --- creation and start ---------------------------------------------------------------------

void slimeCharacter::OnCreate() {
    // Done here and not in OnStart, because OnStart adds each slime to Player's list and skips
    // that when the slot is still empty. CurrentLevel must also be read before setupSlime uses it.
    if (!isEnemy) {
        Player.Claim(this);
        CurrentLevel = Read(PrefsOf(engine()), SaveKeys::CurrentLevel);
    }
    // Trails start hidden. OnStart shows the player's once it is coloured, and ActiveTrails shows
    // the bots' after a delay.
    if (auto* t = tail.get()) t->object().SetActive(false);
}

void slimeCharacter::OnStart() {
    const PlayingModes mode = PlayingMode();
    sceneIndex = engine().scenes().activeBuildIndex();

    if (auto* best = bestPercentText.get()) {
        if (mode == PlayingModes::Time) {
            SetParentActive(bestPercentText, true);
            best->text = FillCaption(ContentOf(engine()).texts.captions.hudBestPercent,
                                     fmt::format("{:.2f}", Read(PrefsOf(engine()),
                                                                SaveKeys::BestPercent)));  // as GameMode's TwoDecimals
        } else {
            SetParentActive(bestPercentText, false);
        }
    }
    if (!isEnemy && mode == PlayingModes::Time && KillsText) SetParentActive(KillsText, false);
    // The player's own slime joins this list as well as the bots, so code walking it has to check
    // isEnemy when it wants bots only.
    if (Player) Player->slimeCharacters.emplace_back(this);
    if (!isEnemy && slimeSkinParent)
        CrownObj = slimeSkinParent->GetCrown(Read(PrefsOf(engine()), SaveKeys::LastSelectID));
    SetActive(CrownObj, false);
    // Kept before the first OnUpdate, because applySizeBand overwrites both working values. The
    // middle band restores SlimeScaleValue from this copy.
    originalScaleValue = SlimeScaleValue;
    OriginalSpeedMultiplier = SpeedMultiplyer;

    if (!isEnemy) {
        if (AudioManager::instance) AudioManager::instance->StartBGsounds();
        if (auto* t = tail.get()) t->object().SetActive(false);
        // setupSlime comes first: it chooses newSkinMat, which RefreshSkin's trail colour depends
        // on, and moves the slime to its start point.
        setupSlime();
        RefreshSkin();
        if (auto* controller = object().GetComponent<JoystickPlayerController>()) {
            playerController = controller;
            // Level 3 at 0.2 per level adds 0.6. The sum is kept in initialMoveSpeed, the base
            // from which applySpeed later rewrites MoveSpeed, so the bought speed is not lost
            // there. upgradeSpeed is also kept apart for the tiny size band, which sets its own
            // base.
            upgradeSpeed = static_cast<float>(Read(PrefsOf(engine()), SaveKeys::SpeedLevel)) * speedPerUpgradeLevel;
            controller->MoveSpeed += upgradeSpeed;
            initialMoveSpeed = controller->MoveSpeed;
        }
        // Shown only now, after setupSlime and RefreshSkin have set its colour, so that no trail
        // is left in the authored one.
        if (auto* t = tail.get()) t->object().SetActive(true);
        if (TotalPointText && sceneIndex != kPlaySceneSmall && sceneIndex != kPlaySceneLarge)
            SetParentActive(TotalPointText, false);
        if (auto* board = leaderboardObject()) board->SetActive(false);
        if (auto* best = BestScoreText.get())
            best->text = FillCaption(ContentOf(engine()).texts.captions.bestScore,
                                     std::to_string(Read(PrefsOf(engine()), SaveKeys::BestScore)));
        // Centres the bots' parent on the player at its own height. It has to follow setupSlime,
        // which may just have moved the player.
        if (auto* bots = EnemyParent.get()) {
            const Vec3 me = transform().position();
            const Vec3 at = bots->transform().position();
            bots->transform().setPosition({me.x, at.y, me.z});
        }
        std::string name = ReadPlayerName(PrefsOf(engine()));
        if (name == kNoNamePlaceholder || name.empty()) name = "You";
        PlayerName = name;
        if (auto* tag = object().GetComponentInChildren<FaceToCam>()) {
            tag->setName(PlayerName, currentSlimeColor);
            tag->tintSprite(currentSlimeColor);
        }
        if (mode == PlayingModes::VS && TimerText) SetParentActive(TimerText, false);
        // Through the countdown the clock already reads the round it is counting in to.
        if (mode != PlayingModes::VS) writeTimerLabel(roundSeconds(mode));
    } else {
        SetupBotSlime();
        agent = object().GetComponent<platform::NavMeshAgent>();
        // Rebuilt from the holder's direct children, so repeating this step cannot list a waypoint
        // twice. Without a holder the list stays empty.
        allWayPoints.clear();
        if (auto* holder = WayPointHolder.get())
            for (const auto& child : holder->children()) allWayPoints.emplace_back(child.get());
        if (auto* a = agent.get()) {
            // The authored speed is saved before it may be zeroed. A bot that starts after the
            // player's game is over stands still, and applySpeed leaves its zero alone while
            // IsGameOver holds.
            initialMoveSpeed = a->speed;
            if (Player && Player->IsGameOver) {
                a->speed = 0;
                a->acceleration = 0;
            }
        }
        if (!destinationWayPoint) moveRandomly();
        // The bot's arrow and its label take the colour of its particle system. With no particle
        // system this is fully transparent black.
        const Color c = tailColor(object().GetComponentInChildren<platform::ParticleSystem>());
        if (auto* names = AllPlayerNames::i.get()) PlayerName = names->getUniqueName();
        if (auto* tag = object().GetComponentInChildren<FaceToCam>()) tag->setName(PlayerName);
        if (auto* arrow = object().GetComponent<FaceArrowScript>()) {
            arrow->changeArrowColor(c);
            // The name label is the Text on the first child of the arrow's image; if any link in
            // that chain is absent, only the label is skipped.
            if (auto* image = arrow->rendere.get())
                if (auto* first = image->object().child(0))
                    if (auto* label = first->GetComponent<platform::Text>()) {
                        label->color = c;
                        label->text = PlayerName;
                    }
        }
    }

    if (auto* label = TotalPointText.get())
        if (auto* parent = label->object().parent()) {
            // Starts null, so scoreBar ends up empty when no listener supplies a bar for this
            // parent.
            platform::Behaviour* bar = nullptr;
            AskScoreBar->Invoke(*parent, bar);
            scoreBar = bar;
        }
    showPoint(0);
    // Each slime starts its own copy, and each copy switches on the trails of all the bots listed
    // by then. Repeating it changes nothing, and a bot that starts late still gets its trail.
    StartSequence(enableTrails());
}

platform::Color slimeCharacter::tailColor(const platform::ParticleSystem* particle) {
    return particle ? particle->startColor : Color(0, 0, 0, 0);
}

// Suspends for 0.6 seconds and then resumes in a later frame, so it reads Player and the list as
// they are at that moment, not as they were in OnStart.
platform::Sequence slimeCharacter::enableTrails() {
    co_await platform::WaitSeconds(0.6f);
    ActiveTrails(true);
}

// Walks the player's list, skipping slimes that are gone and the player itself, whose trail
// OnStart handles. Without a player there is no list and nothing happens.
void slimeCharacter::ActiveTrails(bool enable) {
    slimeCharacter* player = Player.get();
    if (!player) return;
    for (const auto& ref : player->slimeCharacters) {
        slimeCharacter* s = ref.get();
        if (!s || !s->isEnemy) continue;
        if (auto* t = s->tail.get()) t->object().SetActive(enable);
    }
}

// --- level record and skin ------------------------------------------------------------------

void slimeCharacter::setupSlime() {
    std::vector<SlimeLevel> levels;
    AskLevels->Invoke(levels);
    if (levels.empty()) {
        platform::log::Line("slimeCharacter: no level list in this scene; the slime keeps its authored look");
        return;
    }
    // A stored index outside the list would read past it; clamp it to the list.
    const int count = static_cast<int>(levels.size());
    // With 10 levels a saved 12 plays as 9 and a saved -1 as 0. Only the local index is corrected;
    // CurrentLevel keeps the saved number. The empty list was ruled out above, so the upper bound
    // is never below 0.
    const int index = std::clamp(CurrentLevel, 0, count - 1);
    if (index != CurrentLevel)
        platform::log::Line(fmt::format("slimeCharacter: saved level {} is outside the level list; playing level {}",
                                        CurrentLevel, index));
    const SlimeLevel& rec = levels[static_cast<std::size_t>(index)];
    alwaysWin = rec.AlwaysWin;
    // Stored on the player's slime because the bots read it from there in OnUpdate.
    if (Player) Player->autoGrowValue = rec.AutoGrowValue;

    platform::Image* badge = ImageOnParentOf(TotalPointText);
    if (rec.SkinMat) {
        newSkinMat = rec.SkinMat;
    } else {
        // A level without its own material borrows from the nearest earlier one that has it: at
        // index 7, with materials on 3 and 5, the walk down stops at 5. If it finds none,
        // newSkinMat keeps the value it had.
        for (int n = count - 1; n >= 1; --n) {
            if (n <= index && levels[static_cast<std::size_t>(n)].SkinMat) {
                newSkinMat = levels[static_cast<std::size_t>(n)].SkinMat;
                break;
            }
        }
    }
    // The renderers must be repainted before the colour is chosen, because trailColourFor compares
    // the body's shared material with newSkinMat. It also dereferences slimeSkinParent, hence the
    // test before the call.
    if (newSkinMat) {
        for (auto* r : {Body.get(), Tongue.get(), eyes.get()})
            if (r) r->setMaterial(newSkinMat);
        const Color c = slimeSkinParent ? trailColourFor(Read(PrefsOf(engine()), SaveKeys::LastSelectID))
                                        : currentSlimeColor;
        if (auto* t = tail.get()) t->startColor = c;
        if (auto* d = DeathParticle.get()) d->startColor = c;
        if (badge) badge->color = c;
        currentSlimeColor = c;
    }

    SceneObject* points = engine().Find("PlayerWayPoints");
    // Start points repeat every five levels, so index 7 uses child 2. The form with the added 5
    // gives 0 to 4 even for a negative index.
    const int wanted = ((index % 5) + 5) % 5;
    SceneObject* start = points ? points->child(wanted) : nullptr;
    if (!start) {
        platform::log::Line(
            fmt::format("slimeCharacter: \"PlayerWayPoints\" has no child {}; the slime stays put", wanted));
        return;
    }
    const Vec3 at = start->transform().position();
    const Vec3 me = transform().position();
    // Only x and z are taken from the start point; the slime keeps its height. The camera rig is
    // moved across with it, so it need not glide over the arena, and playerFollower then eases it
    // back to its offset.
    transform().setPosition({at.x, me.y, at.z});
    if (auto* rig = playerFollower.get()) {
        const Vec3 r = rig->transform().position();
        rig->transform().setPosition({at.x, r.y, at.z});
    }
}

// Points the slime's part references at another catalogue skin. All models are switched off before
// the chosen one is switched on, so only one shows. An unknown id makes every getter fall back to
// the same first record, so the parts still belong together. Replacing anim makes setRun drive the
// new model.
void slimeCharacter::dressInSkin(int skinId) {
    SlimeSkinParentScript* skins = slimeSkinParent.get();
    if (!skins) return;
    skins->DisableAllSkins();
    Body = skins->GetBody(skinId);
    eyes = skins->GetEyes(skinId);
    Tongue = skins->GetTongue(skinId);
    CrownObj = skins->GetCrown(skinId);
    anim = skins->GetSlimeAnimator(skinId);
    if (auto* go = skins->GetSlimeGO(skinId)) go->SetActive(true);
}

// Needs a slimeSkinParent, which callers check first. The skin's own trail colour is returned
// unless its body wears the level's material and another skin's body matches that colour.
Color slimeCharacter::trailColourFor(int skinId) const {
    const SlimeSkinParentScript& skins = *slimeSkinParent;
    const Color own = skins.GetTrailColor(skinId);
    // The level's material repaints the default skin's body. A trail in that skin's own colour
    // would then trail a blue slime in green: take the trail of the skin whose body is painted
    // in the level's colour instead.
    const auto* body = skins.GetBody(skinId);
    if (!newSkinMat || !body || body->sharedMaterial() != newSkinMat) return own;
    for (const auto& other : skins.slimeSkins) {
        const auto* otherBody = other.Body();
        // Records that share this very body are passed over, since they would match themselves.
        // Among the rest, the first match in catalogue order wins.
        if (!otherBody || otherBody == body) continue;
        const auto material = otherBody->sharedMaterial();
        if (material && material->color == newSkinMat->color) return other.TrailColor();
    }
    return own;
}

void slimeCharacter::RefreshSkin() {
    platform::Image* badge = ImageOnParentOf(TotalPointText);
    const int skinId = Read(PrefsOf(engine()), SaveKeys::LastSelectID);
    // Dressing comes before the colour choice and happens even when there is no catalogue, in
    // which case it does nothing and the colours below are left as they were.
    dressInSkin(skinId);
    if (!slimeSkinParent) return;
    const Color c = trailColourFor(skinId);
    if (auto* t = tail.get()) t->startColor = c;
    if (auto* d = DeathParticle.get()) d->startColor = c;
    if (badge) badge->color = c;
    currentSlimeColor = c;
}

// --- scale ----------------------------------------------------------------------------------

void slimeCharacter::StartBigger() {
    // Changes the scale at once and leaves targetScale alone. As applyGrowth only ever enlarges, a
    // slime doubled from 1 to 2 ignores a target of 1.5 and grows again once the target passes 2.
    transform().setLocalScale(transform().localScale() * 2.f);
    DesignEvent(engine(), "StartBigger");
}

// Records the size that applyGrowth then eases towards. In a level with alwaysWin, a bot's request
// counts only while the player is more than 0.35 wider: against a player of 2.0, a bot of 1.6 is
// accepted and one of 1.7 is ignored.
void slimeCharacter::setTargetScale(float scaleValue) {
    slimeCharacter* player = Player.get();
    if (isEnemy && player && player->alwaysWin) {
        if (player->widthScale() - widthScale() > 0.35f) targetScale = scaleValue;
        return;
    }
    targetScale = scaleValue;
}

void slimeCharacter::ResizeSlime() {
    // Plays the effect only; the size itself changes in applyGrowth.
    if (auto* p = scaleUpParticle.get()) p->Play();
}

void slimeCharacter::refreshCash() {
    if (auto* cash = CashText.get()) cash->text = std::to_string(Read(PrefsOf(engine()), SaveKeys::Reward));
}

void slimeCharacter::ShowAdNA() {
    if (adNAPrefab) engine().Instantiate(adNAPrefab, Vec3(0), platform::Quat(1, 0, 0, 0));
}

// --- round start ----------------------------------------------------------------------------

void slimeCharacter::StartTheGame() {
    // Prepares the display and reports the mode. The round clock is not started here but in
    // ReadyToStart.
    SetActive(UpgradeObj, false);
    SetParentActive(TotalPointText, true);
    const PlayingModes mode = PlayingMode();
    if (mode == PlayingModes::VS) DesignEventWithLevel(engine(), "VSMode_Started");
    if (mode == PlayingModes::Time) DesignEventWithLevel(engine(), "TimeMode_Started");
}

void slimeCharacter::ReadyToStart() {
    // A second call would start a second Timer on the same round. The flag is set before any
    // signal is raised, so a listener that calls back in here returns at once.
    if (IsGameStarted) return;
    IsGameStarted = true;
    SetActive(Tut, false);
    const PlayingModes mode = PlayingMode();
    StartAccordingToGameMode(mode);
    OnPlayStarted->Invoke();
    SetActive(UpgradeObj, false);
    SetParentActive(CashText, false);
    if (!isEnemy) makeEnemiesAutoGrow();
    SetActive(VibrationButton, false);
    // OnStart hid the leaderboard; it comes back for every mode but Time.
    if (mode != PlayingModes::Time)
        if (auto* board = leaderboardObject()) board->SetActive(true);
    // Until this is set, OnUpdate keeps the bots' running animation off.
    if (Player) Player->playerStartedPlaying = true;
    if (mode == PlayingModes::VS && TimerText) SetParentActive(TimerText, false);
}

void slimeCharacter::StartAccordingToGameMode(PlayingModes mode) {
    switch (mode) {
        case PlayingModes::VS:
            SetParentActive(TimerText, false);
            // Pulls the waypoints in towards the holder's origin for the VS arena: one at local
            // (10, 0, 10) ends up at (4, 0, 8) from it. VS starts no Timer in this switch, unlike
            // the other two modes.
            if (auto* holder = WayPointHolder.get()) holder->transform().setLocalScale({0.4f, 1.f, 0.8f});
            SetActive(BorderDashLine, true);
            if (auto* bar = KillSlider.get()) bar->object().SetActive(true);
            break;
        case PlayingModes::Time:
            // Each Time round counts its own eaten share.
            OnTimeRoundStarted->Invoke();
            StartSequence(Timer(kTimedRoundSeconds));
            SetParentActive(KillsText, false);
            break;
        case PlayingModes::Classical: StartSequence(Timer(kTimedRoundSeconds)); break;
    }
}

// --- the per-frame driver -------------------------------------------------------------------

void slimeCharacter::setRun(bool running) {
    if (auto* a = anim.get()) a->SetBool(run, running);
}

// Runs one frame in a fixed order: the size band sets the growth and speed factors, applyGrowth
// changes the scale, and applySpeed then works from both. Bots measure themselves against the
// player, so nothing runs until there is one.
void slimeCharacter::OnUpdate() {
    slimeCharacter* player = Player.get();
    if (!player) return;
    const float dt = engine().time().deltaTime;

    // Clearing playerController makes this happen once. Later frames then skip both the run
    // animation and applySpeed's write for this slime, so it stays idle.
    if (IsGameOver && playerController) {
        playerController->setEnabled(false);
        playerController = nullptr;
        setRun(false);
    }

    if (isEnemy) {
        SceneObject* dest = destinationWayPoint.get();
        // A bot picks a new destination when it has none or has come within 3 units of it, so it
        // need not reach the exact point.
        if (!dest || glm::distance(transform().position(), dest->transform().position()) <= 3.f) moveRandomly();
        const bool stopped = agent ? agent->isStopped() : true;
        setRun(player->playerStartedPlaying && !stopped);
        if (AutoGrow) {
            // Aims 0.36 below the player's width, so a player of 2.0 gives 1.64. That gap is just
            // over the 0.35 which setTargetScale demands under alwaysWin. A target below the bot's
            // present height does not shrink it, as applyGrowth ignores it.
            const float t = player->widthScale() - 0.36f;
            if (widthScale() != t) setTargetScale(t);
        }
        if (AutoGrowMin && player->autoGrowValue > 0) {
            // The same gap scaled by the level's factor: for a player of 2.0 and a factor of 0.5
            // the target is 0.82. With both flags set this request comes second and, if accepted,
            // replaces the one above.
            const float t = (player->widthScale() - 0.36f) * player->autoGrowValue;
            if (widthScale() != t) setTargetScale(t);
        }
    } else {
        if (engine().input().pointerPressed()) makeEnemiesAutoGrow();
        if (auto* controller = playerController.get()) setRun(controller->isMoving);
        checkIfObjectBlockingView();
    }

    applySizeBand(dt);
    applyGrowth(dt);

    // At a width of 0.5 or less the speed and the camera offset keep their last values. Bots leave
    // early because the camera rig answers to the player's size alone.
    if (widthScale() > 0.5f) {
        if (isEnemy) {
            applySpeed();
            return;
        }
        moveCameraOffset();
        applySpeed();
    }
}

void slimeCharacter::OnLateUpdate() {
    if (isEnemy) return;
    // Clamped in the late pass, after the frame's OnUpdate calls, so that movement made in them is
    // already included.
    if (PlayingMode() == PlayingModes::VS) ClampPlayerPosition();
}

// Chooses growth and speed factors from the slime's height. Each upper bound is exclusive, so a
// height exactly at bigFloor already belongs to the next band, and the floors must rise in order
// for every band to be reachable.
void slimeCharacter::applySizeBand(float dt) {
    const auto& band = ContentOf(engine()).tunables.SlimeSizeBands;
    const float y = heightScale();
    // Speed factors drift over about a second instead of jumping at a band's edge: a 0.02 s frame
    // closes 2% of the gap. The cap stops a frame longer than a second from overshooting.
    const float step = std::min(1.f, dt);
    auto easeTowards = [&](float v) { SpeedMultiplyer += (v - SpeedMultiplyer) * step; };
    if (y < band.smallFloor) {
        SlimeScaleValue = band.tinyGrowth;
        // The band sets the base; the bought speed rides on top of it (the larger bands keep the
        // base that already carries it).
        initialMoveSpeed = isEnemy ? band.tinyBotSpeed : band.tinyPlayerSpeed + upgradeSpeed;
    } else if (y < band.bigFloor) {
        SlimeScaleValue = band.smallGrowth;
        easeTowards(isEnemy ? band.smallBotSpeedFactor : band.smallPlayerSpeedFactor);
    } else if (y < band.hugeFloor) {
        // Restores the authored growth but leaves SpeedMultiplyer wherever the previous band had
        // brought it.
        SlimeScaleValue = originalScaleValue;
    } else {
        SlimeScaleValue = band.hugeGrowth;
        easeTowards(isEnemy ? band.hugeBotSpeedFactor : band.hugePlayerSpeedFactor);
    }
}

void slimeCharacter::applyGrowth(float dt) {
    const Vec3 s = transform().localScale();
    // Growth only goes upwards, so a target at or below the present height is ignored. Written as
    // a negation, the test also returns when the comparison involves NaN.
    if (!(targetScale > s.y)) return;
    // Closes 16% of the gap in a 0.02 s frame, taking a scale of 1 with target 2 to 1.16. From
    // 0.125 s upwards the cap applies and the target is reached in one step.
    const float share = std::min(1.f, 8.f * dt);
    transform().setLocalScale(s + (Vec3(targetScale) - s) * share);
}

void slimeCharacter::applySpeed() {
    // A base of 5, a width of 2 and a factor of 0.5 give 6. The speed is computed anew from the
    // base each time, so it does not build up over frames.
    const float speed = initialMoveSpeed + widthScale() * SpeedMultiplyer;
    if (isEnemy) {
        slimeCharacter* player = Player.get();
        // Once the player's game is over the agent's speed is no longer written, so a bot halted
        // at zero is not set moving again.
        if (player && !player->IsGameOver)
            if (auto* a = agent.get()) a->speed = speed;
        return;
    }
    if (auto* controller = playerController.get()) controller->MoveSpeed = speed;
}

void slimeCharacter::moveCameraOffset() {
    auto* rig = playerFollower.get();
    if (!rig) return;
    // Zero at width 1, and negative below it, which brings the camera closer. Width 3 with a
    // multiplier of 2 gives 4, which playerFollower adds to both its height and its distance
    // behind.
    const float k = (widthScale() - 1.f) * cameraDistMultiplyer;
    // Each call covers 65% of what remains, so an offset heading from 0 to 4 reads 2.6 and then
    // 3.51. playerFollower smooths the rig's own movement on top of this.
    rig->Offset += (Vec3(k) - rig->Offset) * 0.65f;
}

}  // namespace game
