#include "arena/slimeCharacter.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "arena/AllPlayerNames.h"
#include "arena/JoystickPlayerController.h"
#include "arena/MakeTransparent.h"
#include "arena/playerFollower.h"
#include "content/Game.h"
#include "economy/SaveKeys.h"
#include "economy/SlimeSkinParentScript.h"
#include "platform/Log.h"
#include "platform/StaticReset.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/navigation/PathFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Animator.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Text.h"
#include "round/FaceArrowScript.h"
#include "round/FaceToCam.h"
#include "round/GameManagerScript.h"
#include "round/Leaderboard.h"
#include "round/LevelManager.h"
#include "round/ScoreBarInfo.h"
#include "services/AdUnitIDManager.h"
#include "services/AudioManager.h"
#include "services/DesignEvents.h"
#include "services/Monetization.h"
#include "services/RewardedOffer.h"

namespace game {

using platform::Color;
using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

Ref<slimeCharacter> slimeCharacter::Player;
KillActionEvent slimeCharacter::OnKilledOther;
static platform::StaticReset resetPlayer([] {
    slimeCharacter::Player = nullptr;
    slimeCharacter::OnKilledOther.Clear();
});

KillActionEvent::HandlerId KillActionEvent::Add(KillAction handler) {
    const HandlerId id = next_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
}

void KillActionEvent::Remove(HandlerId id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

void KillActionEvent::Raise() const {
    const auto snapshot = handlers_;  // a handler may change the list
    for (const auto& [id, handler] : snapshot)
        if (handler) handler();
}

namespace {
constexpr const char* kNoNamePlaceholder = "Your Name...";

void SetActive(const Ref<SceneObject>& object, bool active) {
    if (auto* o = object.get()) o->SetActive(active);
}
template <class T>
void SetParentActive(const Ref<T>& component, bool active) {
    if (auto* c = component.get())
        if (auto* parent = c->object().parent()) parent->SetActive(active);
}
platform::Image* ImageOnParentOf(const Ref<platform::Text>& label) {
    if (auto* t = label.get())
        if (auto* parent = t->object().parent()) return parent->GetComponent<platform::Image>();
    return nullptr;
}
}  // namespace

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
            .Field("levelReward", &C::levelReward)
            .Field("AddedValueText", &C::AddedValueText)
            .Method("TimeIncreaseRV_Internal", &C::TimeIncreaseRV_Internal)
            .Computed("scale", [](const C& s) { return s.transform().localScale(); })
            .Build();
    return info;
}

slimeCharacter::slimeCharacter()
    : run(platform::Animator::StringToHash("Run")), openMouth(platform::Animator::StringToHash("OpenMouth")) {}

float slimeCharacter::heightScale() const { return transform().localScale().y; }
float slimeCharacter::widthScale() const { return transform().localScale().x; }

platform::SceneObject* slimeCharacter::leaderboardObject() const {
    return leaderboard ? &leaderboard->object() : nullptr;
}

// --- creation and start ---------------------------------------------------------------------

void slimeCharacter::OnCreate() {
    if (!isEnemy) {
        Player = this;
        CurrentLevel = Read(Prefs(), SaveKeys::CurrentLevel);
    }
    if (auto* t = tail.get()) t->object().SetActive(false);
}

void slimeCharacter::OnStart() {
    const PlayingModes mode = GameMode::i ? GameMode::i->_playingMode : PlayingModes::Classical;
    sceneIndex = engine().scenes().activeBuildIndex();

    if (auto* best = bestPercentText.get()) {
        if (mode == PlayingModes::Time) {
            SetParentActive(bestPercentText, true);
            best->text = "Best : " + TwoDecimals(Read(Prefs(), SaveKeys::BestPercent)) + "%";
        } else {
            SetParentActive(bestPercentText, false);
        }
    }
    if (!isEnemy && mode == PlayingModes::Time && KillsText) SetParentActive(KillsText, false);
    if (Player) Player->slimeCharacters.emplace_back(this);
    if (!isEnemy && slimeSkinParent) CrownObj = slimeSkinParent->GetCrown(Read(Prefs(), SaveKeys::LastSelectID));
    SetActive(CrownObj, false);
    originalScaleValue = SlimeScaleValue;
    OriginalSpeedMultiplier = SpeedMultiplyer;

    if (!isEnemy) {
        if (AudioManager::instance) AudioManager::instance->StartBGsounds();
        if (auto* t = tail.get()) t->object().SetActive(false);
        setupSlime();
        RefreshSkin();
        if (auto* controller = object().GetComponent<JoystickPlayerController>()) {
            playerController = controller;
            controller->MoveSpeed += static_cast<float>(Read(Prefs(), SaveKeys::SpeedLevel)) * speedPerUpgradeLevel;
            initialMoveSpeed = controller->MoveSpeed;
        }
        if (auto* t = tail.get()) t->object().SetActive(true);
        if (TotalPointText && sceneIndex != kPlaySceneSmall && sceneIndex != kPlaySceneLarge)
            SetParentActive(TotalPointText, false);
        if (auto* board = leaderboardObject()) board->SetActive(false);
        if (auto* best = BestScoreText.get()) best->text = fmt::format("Best: {}", Read(Prefs(), SaveKeys::BestScore));
        if (auto* bots = EnemyParent.get()) {
            const Vec3 me = transform().position();
            const Vec3 at = bots->transform().position();
            bots->transform().setPosition({me.x, at.y, me.z});
        }
        std::string name = Read(Prefs(), SaveKeys::PlayerName);
        if (name == kNoNamePlaceholder || name.empty()) name = "You";
        PlayerName = name;
        if (auto* tag = object().GetComponentInChildren<FaceToCam>()) {
            tag->setName(PlayerName, currentSlimeColor);
            tag->tintSprite(currentSlimeColor);
        }
        if (mode == PlayingModes::VS && TimerText) SetParentActive(TimerText, false);
    } else {
        SetupBotSlime();
        agent = object().GetComponent<platform::NavMeshAgent>();
        allWayPoints.clear();
        if (auto* holder = WayPointHolder.get())
            for (const auto& child : holder->children()) allWayPoints.emplace_back(child.get());
        if (auto* a = agent.get()) {
            initialMoveSpeed = a->speed;
            if (Player && Player->IsGameOver) {
                a->speed = 0;
                a->acceleration = 0;
            }
        }
        if (!destinationWayPoint) moveRandomly();
        const Color c = tailColor(object().GetComponentInChildren<platform::ParticleSystem>());
        if (auto* names = AllPlayerNames::i) PlayerName = names->getUniqueName();
        if (auto* tag = object().GetComponentInChildren<FaceToCam>()) tag->setName(PlayerName);
        if (auto* arrow = object().GetComponent<FaceArrowScript>()) {
            arrow->changeArrowColor(c);
            if (auto* image = arrow->rendere.get())
                if (auto* first = image->object().child(0))
                    if (auto* label = first->GetComponent<platform::Text>()) {
                        label->color = c;
                        label->text = PlayerName;
                    }
        }
    }

    if (auto* label = TotalPointText.get())
        if (auto* parent = label->object().parent()) scoreBar = parent->GetComponent<ScoreBarInfo>();
    showPoint(0);
    StartSequence(enableTrails());
}

platform::Color slimeCharacter::tailColor(const platform::ParticleSystem* particle) {
    return particle ? particle->startColor : Color(0, 0, 0, 0);
}

platform::Sequence slimeCharacter::enableTrails() {
    co_await platform::WaitSeconds(0.6f);
    ActiveTrails(true);
}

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
    auto* manager = GameManagerScript::i ? GameManagerScript::i->levelManager.get() : nullptr;
    if (!manager || manager->Levels.empty()) {
        platform::log::Line("slimeCharacter: no level list in this scene; the slime keeps its authored look");
        return;
    }
    // A stored index outside the list would read past it; clamp it to the list.
    const int count = static_cast<int>(manager->Levels.size());
    const int index = std::clamp(CurrentLevel, 0, count - 1);
    if (index != CurrentLevel)
        platform::log::Line(fmt::format("slimeCharacter: saved level {} is outside the level list; playing level {}",
                                        CurrentLevel, index));
    const level& rec = manager->Levels[static_cast<std::size_t>(index)];
    alwaysWin = rec.AlwaysWin;
    if (Player) Player->autoGrowValue = rec.AutoGrowValue;

    platform::Image* badge = ImageOnParentOf(TotalPointText);
    if (rec.SkinMat) {
        newSkinMat = rec.SkinMat;
    } else {
        for (int n = count - 1; n >= 1; --n) {
            if (n <= index && manager->Levels[static_cast<std::size_t>(n)].SkinMat) {
                newSkinMat = manager->Levels[static_cast<std::size_t>(n)].SkinMat;
                break;
            }
        }
    }
    if (newSkinMat) {
        for (auto* r : {Body.get(), Tongue.get(), eyes.get()})
            if (r) r->setMaterial(newSkinMat);
        const Color c = slimeSkinParent ? slimeSkinParent->GetTrailColor(Read(Prefs(), SaveKeys::LastSelectID))
                                        : currentSlimeColor;
        if (auto* t = tail.get()) t->startColor = c;
        if (auto* d = DeathParticle.get()) d->startColor = c;
        if (badge) badge->color = c;
        currentSlimeColor = c;
    }

    SceneObject* points = engine().Find("PlayerWayPoints");
    const int wanted = ((index % 5) + 5) % 5;
    SceneObject* start = points ? points->child(wanted) : nullptr;
    if (!start) {
        platform::log::Line(fmt::format("slimeCharacter: \"PlayerWayPoints\" has no child {}; the slime stays put",
                                        wanted));
        return;
    }
    const Vec3 at = start->transform().position();
    const Vec3 me = transform().position();
    transform().setPosition({at.x, me.y, at.z});
    if (auto* rig = playerFollower.get()) {
        const Vec3 r = rig->transform().position();
        rig->transform().setPosition({at.x, r.y, at.z});
    }
}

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

void slimeCharacter::RefreshSkin() {
    platform::Image* badge = ImageOnParentOf(TotalPointText);
    const int skinId = Read(Prefs(), SaveKeys::LastSelectID);
    dressInSkin(skinId);
    if (!slimeSkinParent) return;
    const Color c = slimeSkinParent->GetTrailColor(skinId);
    if (auto* t = tail.get()) t->startColor = c;
    if (auto* d = DeathParticle.get()) d->startColor = c;
    if (badge) badge->color = c;
    currentSlimeColor = c;
}

// --- scale ----------------------------------------------------------------------------------

void slimeCharacter::StartBigger() {
    transform().setLocalScale(transform().localScale() * 2.f);
    DesignEvent("StartBigger");
}

void slimeCharacter::setTargetScale(float scaleValue) {
    slimeCharacter* player = Player.get();
    if (isEnemy && player && player->alwaysWin) {
        if (player->widthScale() - widthScale() > 0.35f) targetScale = scaleValue;
        return;
    }
    targetScale = scaleValue;
}

void slimeCharacter::ResizeSlime() {
    if (auto* p = scaleUpParticle.get()) p->Play();
}

void slimeCharacter::refreshCash() {
    if (auto* cash = CashText.get()) cash->text = std::to_string(Read(Prefs(), SaveKeys::Reward));
}

void slimeCharacter::ShowAdNA() {
    if (adNAPrefab) engine().Instantiate(adNAPrefab, Vec3(0), platform::Quat(1, 0, 0, 0));
}

// --- round start ----------------------------------------------------------------------------

void slimeCharacter::StartTheGame() {
    SetActive(UpgradeObj, false);
    SetParentActive(TotalPointText, true);
    const PlayingModes mode = GameMode::i ? GameMode::i->_playingMode : PlayingModes::Classical;
    if (mode == PlayingModes::VS) DesignEventWithLevel("VSMode_Started");
    if (mode == PlayingModes::Time) DesignEventWithLevel("TimeMode_Started");
}

void slimeCharacter::ReadyToStart() {
    if (IsGameStarted) return;
    IsGameStarted = true;
    SetActive(Tut, false);
    const PlayingModes mode = GameMode::i ? GameMode::i->_playingMode : PlayingModes::Classical;
    StartAccordingToGameMode(mode);
    if (GameManagerScript::i) GameManagerScript::i->showCurrentLevelUI(false);
    SetActive(UpgradeObj, false);
    SetParentActive(CashText, false);
    if (!isEnemy) makeEnemiesAutoGrow();
    SetActive(VibrationButton, false);
    if (mode != PlayingModes::Time)
        if (auto* board = leaderboardObject()) board->SetActive(true);
    if (Player) Player->playerStartedPlaying = true;
    if (mode == PlayingModes::VS && TimerText) SetParentActive(TimerText, false);
}

void slimeCharacter::StartAccordingToGameMode(PlayingModes mode) {
    switch (mode) {
        case PlayingModes::VS:
            SetParentActive(TimerText, false);
            if (auto* holder = WayPointHolder.get()) holder->transform().setLocalScale({0.4f, 1.f, 0.8f});
            SetActive(BorderDashLine, true);
            SetActive(KillSlider, true);
            break;
        case PlayingModes::Time:
            // Each Time round counts its own eaten share.
            if (GameMode::i) GameMode::i->TotalEatenByPlayer = 0;
            StartSequence(Timer(90));
            SetParentActive(KillsText, false);
            break;
        case PlayingModes::Classical:
            StartSequence(Timer(90));
            break;
    }
}

// --- the per-frame driver -------------------------------------------------------------------

void slimeCharacter::setRun(bool running) {
    if (auto* a = anim.get()) a->SetBool(run, running);
}

void slimeCharacter::OnUpdate() {
    slimeCharacter* player = Player.get();
    if (!player) return;
    const float dt = engine().time().deltaTime;

    if (IsGameOver && playerController) {
        playerController->setEnabled(false);
        playerController = nullptr;
        setRun(false);
    }

    if (isEnemy) {
        SceneObject* dest = destinationWayPoint.get();
        if (!dest || glm::distance(transform().position(), dest->transform().position()) <= 3.f) moveRandomly();
        const bool stopped = agent ? agent->isStopped() : true;
        setRun(player->playerStartedPlaying && !stopped);
        if (AutoGrow) {
            const float t = player->widthScale() - 0.36f;
            if (widthScale() != t) setTargetScale(t);
        }
        if (AutoGrowMin && player->autoGrowValue > 0) {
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
    if (GameMode::i && GameMode::i->_playingMode == PlayingModes::VS) ClampPlayerPosition();
}

void slimeCharacter::applySizeBand(float dt) {
    const float y = heightScale();
    const float step = std::min(1.f, dt);
    auto easeTowards = [&](float v) { SpeedMultiplyer += (v - SpeedMultiplyer) * step; };
    if (y < 2.5f) {
        SlimeScaleValue = 0.05f;
        initialMoveSpeed = isEnemy ? 4.25f : 6.5f;
    } else if (y < 14.f) {
        SlimeScaleValue = 0.3f;
        easeTowards(isEnemy ? 1.0f : 0.8f);
    } else if (y < 25.f) {
        SlimeScaleValue = originalScaleValue;
    } else {
        SlimeScaleValue = 0.005f;
        easeTowards(isEnemy ? 0.81f : 0.65f);
    }
}

void slimeCharacter::applyGrowth(float dt) {
    const Vec3 s = transform().localScale();
    if (!(targetScale > s.y)) return;
    const float share = std::min(1.f, 8.f * dt);
    transform().setLocalScale(s + (Vec3(targetScale) - s) * share);
}

void slimeCharacter::applySpeed() {
    const float speed = initialMoveSpeed + widthScale() * SpeedMultiplyer;
    if (isEnemy) {
        slimeCharacter* player = Player.get();
        if (player && !player->IsGameOver)
            if (auto* a = agent.get()) a->speed = speed;
        return;
    }
    if (auto* controller = playerController.get()) controller->MoveSpeed = speed;
}

void slimeCharacter::moveCameraOffset() {
    auto* rig = playerFollower.get();
    if (!rig) return;
    const float k = (widthScale() - 1.f) * cameraDistMultiplyer;
    rig->Offset += (Vec3(k) - rig->Offset) * 0.65f;
}

// --- steering and camera --------------------------------------------------------------------

void slimeCharacter::checkIfObjectBlockingView() {
    SceneObject* origin = CamRayOrigin.get();
    if (!origin) return;
    const Vec3 from = origin->transform().position();
    const Vec3 to = transform().position();
    const float distance = glm::distance(from, to);
    std::vector<platform::RaycastHit> hits;
    if (distance > 1e-4f) hits = platform::Physics::RaycastAll(from, (to - from) / distance, distance, Hitlayer);
    if (!hits.empty()) {
        for (const auto& hit : hits) {
            if (!hit.object) continue;
            auto* obstacle = hit.object->GetComponent<MakeTransparent>();
            if (!obstacle) continue;
            obstacle->_makeTransparent(true);
            if (std::find(madeTransparent.begin(), madeTransparent.end(), obstacle) == madeTransparent.end())
                madeTransparent.emplace_back(obstacle);
        }
    } else if (!madeTransparent.empty()) {
        for (auto& ref : madeTransparent)
            if (auto* obstacle = ref.get()) obstacle->_makeTransparent(false);
        madeTransparent.clear();
    }
}

void slimeCharacter::ClampPlayerPosition() {
    const float bound = sceneIndex == kPlaySceneLarge ? 120.f : 80.f;
    Vec3 p = transform().position();
    p.x = std::clamp(p.x, -bound, bound);
    p.z = std::clamp(p.z, -bound, bound);
    transform().setPosition(p);
}

// --- swallowing ------------------------------------------------------------------------------

bool slimeCharacter::Fits(const Vec3& box, float margin) const {
    const Vec3 s = transform().localScale();
    return box.x <= s.x + margin || box.z <= s.z + margin;
}

void slimeCharacter::OnTriggerBegin(platform::Collider& other) {
    SceneObject& thing = other.object();
    slimeCharacter* player = Player.get();
    const bool roundOn = player && player->IsGameStarted && !player->IsGameOver;
    if (thing.CompareTag("Obs")) {
        if (!roundOn) return;
        for (auto* mesh : thing.GetComponents<platform::MeshCollider>()) mesh->setEnabled(false);
        auto* box = thing.GetComponent<platform::BoxCollider>();
        if (!box) {
            thing.AddComponent<platform::BoxCollider>();  // sized by the engine; a later contact tests it
            return;
        }
        if (!box->enabled() || !Fits(box->size(), 3.f)) return;
        box->setEnabled(false);
        swallow(thing, box->size());
    } else if (thing.CompareTag("Car")) {
        if (!roundOn || !player->playerStartedPlaying) return;
        auto* box = thing.GetComponent<platform::BoxCollider>();
        if (!box || !box->enabled() || !Fits(box->size(), 1.f)) return;
        // A walker stops walking and stops touching anything once it is caught.
        if (auto* walker = thing.GetComponent<platform::PathFollower>()) {
            box->setEnabled(false);
            walker->setEnabled(false);
        }
        swallow(thing, box->size());
    } else if (thing.CompareTag("WayPoint")) {
        if (isEnemy && destinationWayPoint.get() == &thing) moveRandomly();
    } else if (thing.CompareTag("Player")) {
        if (!roundOn || !player->playerStartedPlaying) return;
        auto* rival = thing.GetComponent<slimeCharacter>();
        if (!rival || rival == this) return;
        duel(*rival);
    }
}

void slimeCharacter::duel(slimeCharacter& other) {
    // Both slimes of a contact run this; only the clearly larger one acts, so slimes within
    // the margin of each other pass without harm.
    if (!(widthScale() > other.widthScale() + 0.25f)) return;
    const bool versus = GameMode::i && GameMode::i->_playingMode == PlayingModes::VS;
    if (versus && TotalPoints < other.TotalPoints) {
        Death();
        return;
    }
    other.Death();
    setTargetScale(heightScale() + SlimeScaleValue);
    ++TotalKill;
    if (!isEnemy) {
        if (auto* label = KillsText.get()) label->text = "Kills : " + std::to_string(TotalKill);
        KilledOtherEnemy();
    }
}

void slimeCharacter::KilledOtherEnemy() {
    if (GameMode::i) GameMode::i->Vibrate(25);
    if (AudioManager::instance) AudioManager::instance->PlaySound("Death");
    if (!OnKilledOther.empty()) OnKilledOther.Raise();
}

void slimeCharacter::Death() {
    // A slime can touch two larger ones in one physics step; it dies once.
    if (object().destroyPending()) return;
    slimeCharacter* player = Player.get();
    if (player) std::erase_if(player->slimeCharacters, [this](const Ref<slimeCharacter>& s) { return s.get() == this; });
    if (auto* bar = scoreBar.get()) {
        bar->Score = TotalPoints;
        bar->SlimeDied();
    }
    if (player)
        if (auto* board = player->leaderboard.get()) board->UpdateSlots();
    if (!isEnemy) PlayerDied();
    if (GameMode::i && GameMode::i->_playingMode == PlayingModes::VS && player) player->UpdateOtherSlimeCount();
    if (GameMode::i) GameMode::i->Vibrate(20);
    if (auto* burst = DeathParticle.get()) {
        burst->Detach();
        burst->Play();
        platform::Ref<SceneObject> burstObject = &burst->object();
        platform::tween::Sequence().AppendInterval(kDeathBurstSeconds).AppendCallback([burstObject] {
            if (auto* b = burstObject.get()) b->engine().Destroy(b);
        });
    }
    engine().Destroy(&object());
}

void slimeCharacter::PlayerDied() {
    slimeCharacter* player = Player.get();
    if (!player || player->IsGameOver) return;
    player->IsGameOver = true;
    // Eaten while the extra-time offer is open: close it so the game runs at full speed again.
    closeTimeOffer();
    if (auto* label = TotalPointText.get())
        if (auto* parent = label->object().parent())
            if (auto* panel = parent->parent()) panel->SetActive(false);
    if (TotalPoints > Read(Prefs(), SaveKeys::BestScore)) {
        Write(Prefs(), SaveKeys::BestScore, TotalPoints);
        bestAchived = true;
    }
    if (AudioManager::instance) AudioManager::instance->PlaySound("Death");
    if (GameMode::i) GameMode::i->Vibrate(25);
    levelReward = 0;  // a failed level pays no cash
    setupLevelCompleteScreen();
    if (auto* label = RankText.get()) label->text.clear();
    if (auto* gm = GameManagerScript::i) {
        if (auto* msg = gm->LevelCompleteMsg.get()) msg->object().transform().setLocalPosition({150, -2, 0});
    }
    SetParentActive(AddedValueText, false);
    if (auto* gm = GameManagerScript::i) gm->levelFaild();
    if (GameMode::i && GameMode::i->_playingMode == PlayingModes::VS) DesignEventWithLevel("VS_Failed");
}

void slimeCharacter::UpdateOtherSlimeCount() {
    slimeCharacter* player = Player.get();
    if (!player) return;
    std::size_t alive = 0;
    bool onlyPlayer = true;
    for (const auto& ref : player->slimeCharacters) {
        if (auto* s = ref.get()) {
            ++alive;
            if (s != player) onlyPlayer = false;
        }
    }
    if (alive <= 1 && onlyPlayer && alive == 1) player->TimerOver();
}

void slimeCharacter::swallow(SceneObject& thing, const Vec3& box) {
    Absorbe(thing);
    if (!isEnemy) {
        if (GameMode::i) GameMode::i->Vibrate(20);
        PlaySwallowSfx(std::max(box.x, box.z));
    }
    showPoint(std::min(box.x, box.z));
}

void slimeCharacter::Absorbe(SceneObject& target) {
    SceneObject* mouth = InsideMouth.get();
    if (mouth) target.SetParent(mouth, /*keepWorldPose=*/true);
    playMouthOpen();
    platform::Ref<slimeCharacter> self = this;
    platform::Ref<SceneObject> thing = &target;
    platform::tween::LocalMove(target.transform(), Vec3(0), 1.f).OnComplete([self] {
        if (auto* s = self.get()) s->playJiggleEffect();
    });
    platform::tween::Scale(target.transform(), Vec3(0), 1.5f)
        .SetEase(platform::Ease::Linear)
        .OnComplete([self, thing] {
            if (auto* s = self.get())
                if (auto* t = thing.get()) s->completeAbsorbing(*t);
        });
}

void slimeCharacter::completeAbsorbing(SceneObject& dest) {
    if (auto* player = Player.get()) player->UpdateRank();
    engine().Destroy(&dest);
    setTargetScale(heightScale() + SlimeScaleValue);
}

void slimeCharacter::playJiggleEffect() {
    if (widthScale() > 12.f || playingJiggle) return;
    StartSequence(playJiggle());
}

platform::Sequence slimeCharacter::playJiggle() {
    playingJiggle = true;
    if (auto* a = anim.get()) a->Play("Jiggle", 2);
    co_await platform::WaitSeconds(1.1f);
    playingJiggle = false;
}

void slimeCharacter::playMouthOpen() {
    _time = 0.3f;
    if (!Swallowing) StartSequence(mouthAnimation());
}

platform::Sequence slimeCharacter::mouthAnimation() {
    Swallowing = true;
    if (auto* a = anim.get())
        if (!a->GetBool(openMouth)) a->SetBool(openMouth, true);
    while (_time > 0) {
        _time -= engine().time().deltaTime;
        co_await platform::NextFrame();
    }
    if (auto* a = anim.get())
        if (a->GetBool(openMouth)) a->SetBool(openMouth, false);
    Swallowing = false;
}

void slimeCharacter::PlaySwallowSfx(float size) {
    if (size <= 5.f && widthScale() > 15.f) return;  // a large slime is silent on small things
    StartSequence(playSwallowSound("Swallow", 0.5f));
}

platform::Sequence slimeCharacter::playSwallowSound(std::string SoundName, float Wait) {
    co_await platform::WaitSeconds(Wait);
    if (playingSFX) co_return;
    playingSFX = true;
    StartSequence(resetSfx());
    if (AudioManager::instance) AudioManager::instance->PlaySound(SoundName);
}

platform::Sequence slimeCharacter::resetSfx() {
    co_await platform::WaitSeconds(0.1f);
    playingSFX = false;
}

// --- points and ranking ---------------------------------------------------------------------

int slimeCharacter::PointsForSize(float s) {
    if (s <= 0) return 0;
    if (s < 2) return 1;
    if (s < 4) return 2;
    if (s < 6) return 3;
    if (s < 10) return 5;
    return 6;
}

void slimeCharacter::writeScoreRow() {
    auto* label = TotalPointText.get();
    if (!label) return;
    label->text = fmt::format("{:02} - {}", TotalPoints, PlayerName);
    if (auto* bar = scoreBar.get()) bar->Score = TotalPoints;
}

void slimeCharacter::showPoint(float Scale) {
    const int pts = PointsForSize(Scale);
    slimeCharacter* player = Player.get();
    if (isEnemy) {
        if (player && player->alwaysWin) {
            if (TotalPoints + pts < player->TotalPoints) TotalPoints += pts;
        } else {
            TotalPoints += pts;
        }
    } else {
        if (Scale > 0 && GameMode::i && GameMode::i->_playingMode == PlayingModes::Time) {
            GameMode::i->TotalEatenByPlayer += pts;
            GameMode::i->showLiveEatenPercent();
        }
        TotalPoints += pts;
    }
    writeScoreRow();
    if (TotalPoints > 0 && player) player->UpdateRank();
    if (player)
        if (auto* board = player->leaderboard.get()) board->UpdateSlots();
}

void slimeCharacter::addPoints(int p) {
    TotalPoints += p;
    if (auto* bar = scoreBar.get()) bar->Score = TotalPoints;
    if (auto* board = leaderboard.get()) board->UpdateSlots();
}

void slimeCharacter::UpdateRank() {
    // Places by points, the leader first; ties keep registration order.
    std::vector<slimeCharacter*> order;
    for (const auto& ref : slimeCharacters)
        if (auto* s = ref.get()) order.push_back(s);
    std::stable_sort(order.begin(), order.end(),
                     [](const slimeCharacter* a, const slimeCharacter* b) { return a->TotalPoints > b->TotalPoints; });
    for (std::size_t n = 0; n < order.size(); ++n) {
        order[n]->Rank = static_cast<int>(n) + 1;
        SetActive(order[n]->CrownObj, false);
    }
    // The leader wears the crown, except in the solo Time mode.
    if (GameMode::i && GameMode::i->_playingMode == PlayingModes::Time) return;
    if (!order.empty()) SetActive(order.front()->CrownObj, true);
}

// --- bots -----------------------------------------------------------------------------------

void slimeCharacter::SetupBotSlime() {
    auto& random = engine().random();
    Vec3 euler = transform().localEulerAngles();
    euler.y += random.Range(0.f, 360.f);
    transform().setLocalEulerAngles(euler);

    const float r = random.Value();
    Color c = initTrailClr;
    if (slimeSkinParent) {
        if (r < 0.5f) {
            dressInSkin(0);
            if (auto* plain = initMat.get()) {
                for (auto* part : {eyes.get(), Body.get(), Tongue.get()})
                    if (part) part->setSharedMaterial(plain->sharedMaterial());
            }
        } else {
            const int k = random.Range(0, 6);
            dressInSkin(k);
            c = slimeSkinParent->GetTrailColor(k);
        }
    }
    if (auto* t = tail.get()) t->startColor = c;
    if (auto* d = DeathParticle.get()) d->startColor = c;
    if (auto* label = TotalPointText.get()) label->color = c;
    currentSlimeColor = c;
    SetActive(CrownObj, false);
    if (auto* tag = object().GetComponentInChildren<FaceToCam>()) {
        tag->setName(PlayerName, c);
        tag->tintSprite(c);
    }
}

void slimeCharacter::moveRandomly() {
    slimeCharacter* player = Player.get();
    if (!player || !player->IsGameStarted) return;
    if (player->IsGameOver) {
        if (auto* a = agent.get()) a->setIsStopped(true);
        return;
    }
    if (!player->playerStartedPlaying) return;
    const int count = static_cast<int>(allWayPoints.size());
    if (count == 0) return;
    auto& random = engine().random();
    SceneObject* chosen = allWayPoints[static_cast<std::size_t>(random.Range(0, count - 1))].get();
    if (destinationWayPoint) {
        for (int n = 0; n < count && chosen == destinationWayPoint.get(); ++n)
            chosen = allWayPoints[static_cast<std::size_t>(random.Range(0, count - 1))].get();
    }
    if (!chosen) return;
    destinationWayPoint = chosen;
    Target = chosen;
    const Vec3 point = chosen->transform().position();
    if (auto* a = agent.get()) a->SetDestination(point);
    const Vec3 me = transform().position();
    platform::tween::LookAt(transform(), Vec3(point.x, me.y, point.z), 0.7f);
}

void slimeCharacter::makeEnemiesAutoGrow() {
    if (GameMode::i && GameMode::i->_playingMode == PlayingModes::Time) return;
    slimeCharacter* player = Player.get();
    if (!player) return;
    player->randomInt.clear();
    for (const auto& ref : player->slimeCharacters)
        if (ref && ref->isEnemy) player->listofEnemies.push_back(ref);
    if (player->listofEnemies.empty()) return;
    // Four distinct indices come from count - 1 candidates; with fewer candidates, enlist
    // as many as there are rather than drawing for ever.
    const int candidates = static_cast<int>(player->listofEnemies.size()) - 1;
    const int draws = std::min(4, std::max(0, candidates));
    for (int n = 0; n < draws; ++n) {
        const int index = GetRandomInt();
        if (index < 0) break;
        slimeCharacter* bot = player->listofEnemies[static_cast<std::size_t>(index)].get();
        if (!bot) continue;
        if (n < 2)
            bot->AutoGrow = true;
        else
            bot->AutoGrowMin = true;
    }
}

int slimeCharacter::GetRandomInt() {
    slimeCharacter* player = Player.get();
    if (!player) return -1;
    const int candidates = static_cast<int>(player->listofEnemies.size()) - 1;
    if (candidates <= 0 || static_cast<int>(player->randomInt.size()) >= candidates) return -1;
    auto& random = engine().random();
    for (;;) {
        const int index = random.Range(0, candidates);
        if (std::find(player->randomInt.begin(), player->randomInt.end(), index) == player->randomInt.end()) {
            player->randomInt.push_back(index);
            return index;
        }
    }
}

// --- round timer and round end -------------------------------------------------------------

platform::Sequence slimeCharacter::Timer(int time) {
    if (GameMode::i && GameMode::i->_playingMode == PlayingModes::Time) time += IncrTime;
    int t = time;
    for (;;) {
        while (t >= 0) {
            if (t == 61) showTimeReminder(60);
            if (t == 31) showTimeReminder(30);
            if (t == 11) showTimeReminder(10);
            if (t == 46) SetActive(halftimePanel, true);
            if (auto* label = TimerText.get()) label->text = fmt::format("{:02}:{:02}", t / 60, t % 60);
            --t;
            co_await platform::WaitSeconds(1.f);
        }
        const std::string unit = AdUnitIDManager::Instance ? AdUnitIDManager::Instance->TimeIncreaseRV : std::string();
        if (unit.empty() || askedForTime || !OrvaneSDK::Monetization::IsRewardedVideoAvailable(unit)) {
            TimerOver();
            co_return;
        }
        AskForTime();
        co_await platform::WaitUntil([this] { return responded; });
        if (!timeResponse) {
            TimerOver();
            co_return;
        }
        OrvaneSDK::Monetization::ShowRewardedVideo(unit);
        // The grant and the wait below fall due together; the scheduled call runs first.
        if (OrvaneSDK::Monetization::OnRewardedVideoSuccess == unit)
            Invoke("TimeIncreaseRV_Internal", kRewardGrantDelay);
        co_await platform::WaitSeconds(kRewardGrantDelay);
        t += incrementTime;
        if (incrementTime == 0) {
            TimerOver();
            co_return;
        }
        DesignEvent("AskForTimeRV_Purchased");
    }
}

void slimeCharacter::showTimeReminder(int seconds) {
    if (TimeReminderObj) {
        SceneObject& reminder = engine().Instantiate(TimeReminderObj, PointParent.get());
        const Vec3 at = reminder.transform().localPosition();
        platform::Ref<SceneObject> made = &reminder;
        platform::tween::LocalMove(reminder.transform(), at + Vec3(0, 500, 0), 1.f).OnComplete([made] {
            if (auto* r = made.get()) r->engine().Destroy(r);
        });
        if (auto* child = reminder.child(2))
            if (auto* label = child->GetComponent<platform::Text>()) label->text = std::to_string(seconds);
    }
    if (AudioManager::instance) AudioManager::instance->PlaySound("Time");
}

void slimeCharacter::AskForTime() {
    engine().time().timeScale = 0.1f;
    askedForTime = true;
    SetActive(increaseTimePanel, true);
}

void slimeCharacter::RegisterResponse(bool response) {
    if (responded) return;
    responded = true;
    timeResponse = response;
    engine().time().timeScale = 1.f;
    SetActive(increaseTimePanel, false);
    if (!response) OrvaneSDK::Monetization::ShowInterstitial("NoThanksBtn");
}

void slimeCharacter::closeTimeOffer() {
    if (!askedForTime || responded) return;
    responded = true;
    timeResponse = false;
    engine().time().timeScale = 1.f;
    SetActive(increaseTimePanel, false);
}

void slimeCharacter::TimeIncreaseRV_Internal() { incrementTime = kExtraTimeSeconds; }

void slimeCharacter::OrvaneSDK_OnRewardedVideoSuccess(const std::string& s) {
    if (s == "TimeIncreaseRV") TimeIncreaseRV_Internal();
}

int slimeCharacter::CashRewardFor(int rank, int scoreLevel) {
    if (rank >= 1) return 200 / rank + scoreLevel * 10;
    return 10;
}

void slimeCharacter::TimerOver() {
    slimeCharacter* player = Player.get();
    if (!player || player->IsGameOver) return;
    player->IsGameOver = true;
    if (auto* bar = scoreBar.get()) bar->Score = TotalPoints;
    if (auto* board = player->leaderboard.get()) board->UpdateSlots();
    const int scoreLevel = Read(Prefs(), SaveKeys::ScoreLevel);
    TotalPoints += scoreLevel * 10;
    if (TotalPoints > Read(Prefs(), SaveKeys::BestScore)) {
        Write(Prefs(), SaveKeys::BestScore, TotalPoints);
        bestAchived = true;
    }
    // The rank of the last ranking, before the bonus above is counted.
    levelReward = CashRewardFor(Rank, scoreLevel);
    if (auto* label = AddedValueText.get()) label->text = "+" + std::to_string(levelReward);
    setupLevelCompleteScreen();
    if (auto* gm = GameManagerScript::i) gm->levelComplete();
    const bool timeMode = GameMode::i && GameMode::i->_playingMode == PlayingModes::Time;
    if (!timeMode)
        if (auto* board = leaderboardObject()) {
            platform::tween::LocalMove(board->transform(), Vec3(-75, -900, 0), 0.4f);
            platform::tween::Scale(board->transform(), Vec3(1.15f, 1.15f, 0), 0.4f);
        }
    if (GameMode::i) GameMode::i->GameModeResult();
    DesignEventWithLevel("TimerOver");
}

void slimeCharacter::setupLevelCompleteScreen() {
    if (auto* player = Player.get()) player->UpdateRank();
    if (auto* label = ScoreResultText.get())
        label->text = (bestAchived ? "New Best: " : "Score: ") + std::to_string(TotalPoints);
    SetParentActive(bestPercentText, false);
    std::string headline = "Level Complete";
    if (Rank <= 0) {
        if (auto* label = RankText.get()) label->text.clear();
    } else {
        if (auto* label = RankText.get()) label->text = "#" + std::to_string(Rank);
        if (LevelCompleteText.size() >= static_cast<std::size_t>(Rank))
            headline = LevelCompleteText[static_cast<std::size_t>(Rank) - 1];
    }
    std::replace(headline.begin(), headline.end(), ' ', '\n');  // one word per line
    if (auto* gm = GameManagerScript::i) {
        gm->LevelSucessMsg = headline;
        gm->LevelFaildMsg = "You Died!";
    }
    if (GameMode::i && GameMode::i->_playingMode == PlayingModes::VS)
        if (auto* label = ScoreResultText.get()) label->object().SetActive(false);
    SetActive(KillSlider, false);
}

}  // namespace game
