/*
 * Steers the player's monster, grows it through one model per stage and settles its fights.
 * OnStart gathers the scene references and shows the first stage; after that OnUpdate drives
 * steering, animation, health and camera until isDead is set, by death or by a win. Trigger
 * contacts feed the rest: matching orbs raise the points that lead to the next stage, and
 * obstacles take health. Attacks take two steps: checkforEnemy switches the attack animation on
 * and measures RayLength, then AttackEnemy casts again and deals the damage.
 */
#include "brawler/Player.h"

#include <algorithm>
#include <cmath>

#include "arena/playerFollower.h"
#include "brawler/Debri.h"
#include "brawler/EnemyScript.h"
#include "brawler/Gameplay.h"
#include "brawler/elementScript.h"
#include "platform/BuildFlags.h"
#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/VirtualCamera.h"
#include "platform/tween/TweenSystem.h"
#include "platform/tween/TweenAnimation.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "round/GameManagerScript.h"
#include "round/GameMode.h"

namespace game {

using platform::Animator;
using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

namespace {

// The camera's share of the way to its wanted distance per 1/60 s.
constexpr float kCameraCatchUp = 0.65f;
constexpr float kReferenceFrame = 1.f / 60.f;
constexpr float kDeathTimeScale = 0.5f;
constexpr float kDeathSlowSeconds = 1.f;
constexpr float kBreakImpulse = 9.f;
constexpr float kBreakGatherSeconds = 0.7f;
constexpr float kDebrisSpeed = 20.f;
constexpr float kGrowSeconds = 0.3f;

void PlayEffect(const Ref<platform::ParticleSystem>& effect) {
    if (auto* e = effect.get()) e->Play();
}

}  // namespace

const platform::ClassInfo& Player::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<Player>("Player", &platform::Behaviour::StaticClass())
            .Field("MonsterType", &Player::MonsterType)
            .Field("MonsterStage", &Player::MonsterStage)
            .Field("MonsterLevel", &Player::MonsterLevel)
            .Field("evolutionPoint", &Player::evolutionPoint)
            .Field("IncreaseEvolutionPoint", &Player::IncreaseEvolutionPoint)
            .Field("collectedPoints", &Player::collectedPoints)
            .Field("L1_scaleLimit", &Player::L1_scaleLimit)
            .Field("WholePlayerGrowValue", &Player::WholePlayerGrowValue)
            .Field("MaximumScaleLimit", &Player::MaximumScaleLimit)
            .Field("PlayerPower", &Player::PlayerPower)
            .Field("health", &Player::health)
            .Field("isDead", &Player::isDead)
            .Field("StartGame", &Player::StartGame)
            .Field("Usejoystick", &Player::Usejoystick)
            .Field("isMoving", &Player::isMoving)
            .Field("MovementSpeed", &Player::MovementSpeed)
            .Field("RotationSpeed", &Player::RotationSpeed)
            .Field("RayLength", &Player::RayLength)
            .Field("enemiesInRange", &Player::enemiesInRange)
            .Field("allowTobreak", &Player::allowTobreak)
            .Field("breakLoop", &Player::breakLoop)
            .Field("PowerBar", &Player::PowerBar)
            .Field("PlayerHealthBar", &Player::PlayerHealthBar)
            .Method("Collect", &Player::Collect)
            .Method("AttackEnemy", &Player::AttackEnemy)
            .Method("PlayerKilledEnemy", &Player::PlayerKilledEnemy)
            .Method("Die", &Player::Die)
            .Method("win", &Player::win)
            .Method("FollowPath", &Player::FollowPath)
            .Method("UnFollowPath", &Player::UnFollowPath)
            .Build();
    return info;
}

Player::Player()
    : Run(Animator::StringToHash("Run")),
      Attack(Animator::StringToHash("Attack")),
      RunAnimSpeed(Animator::StringToHash("RunSpeed")) {}

void Player::vibrate(int ms) {
    if (GameMode::i) GameMode::i->Vibrate(ms);
}

void Player::setAnimBool(int id, bool value) {
    if (auto* a = GetActiveAnim()) a->SetBool(id, value);
}

// --- start and frame ---------------------------------------------------------------------------

void Player::OnStart() {
    auto& e = engine();
    if (Gameplay::i) Gameplay::i->_player = this;
    if (auto* stick = e.Find("Joystick")) joystick = stick;
    Cam = platform::Camera::main(engine());
    rb = object().GetComponent<platform::Rigidbody>();
    auto virtualCamera = [&](const char* name) -> platform::VirtualCamera* {
        auto* o = e.Find(name);
        return o ? o->GetComponent<platform::VirtualCamera>() : nullptr;
    };
    secondCam = virtualCamera("SecondCam");
    FirstCam = virtualCamera("FirstCam");
    auto doorTween = [&](const char* name) -> platform::TweenAnimation* {
        auto* o = e.Find(name);
        return o ? o->GetComponent<platform::TweenAnimation>() : nullptr;
    };
    gateOpen = doorTween("1Door");
    ioDoor = doorTween("2Door");
    tutorial = e.Find("Tut");

    if (auto* bar = PowerBar.get()) {
        SceneObject* holder = bar->object().parent();
        PowerBarParent = holder ? holder->parent() : nullptr;
    }
    MonsterLevel = 0;
    EvolveStage();

    Usejoystick = true;
    // FirstCam starts above SecondCam, 20 against 9; the first press drops it to 1, below
    // SecondCam.
    if (auto* c = secondCam.get()) c->priority = 9;
    if (auto* c = FirstCam.get()) c->priority = 20;

    // The starting health becomes the full bar. The bar starts hidden, and ManageHelathBar does
    // nothing until it is shown.
    if (auto* bar = PlayerHealthBar.get()) {
        bar->setMaxValue(static_cast<float>(health));
        bar->setValue(static_cast<float>(health));
        bar->object().SetActive(false);
    }
    if (auto* bar = PowerBar.get()) {
        bar->setMaxValue(static_cast<float>(evolutionPoint));
        bar->setValue(static_cast<float>(collectedPoints));
    }
}

void Player::OnUpdate() {
    if (isDead) return;
    auto& e = engine();
    if (e.input().pointerPressed() && !StartGame) {
        StartGame = true;
        if (auto* c = FirstCam.get()) c->priority = 1;
        if (auto* t = tutorial.get(); t && t->activeSelf()) t->SetActive(false);
    }
    if (Usejoystick) CheckForInput();
    PlayRunAnimation();
    setAnimBool(Attack, checkforEnemy());
    ManageHelathBar();

    // The power bar's holder lies with its up axis pointing backwards (-z).
    if (auto* holder = PowerBarParent.get(); holder && holder->activeInHierarchy())
        holder->transform().setRotation(glm::angleAxis(glm::radians(-90.f), Vec3(1, 0, 0)));

    // The camera backs away as the monster grows. The catch-up share is per 1/60 s and is
    // compounded over the real frame, so the camera settles alike at any frame rate.
    if (Gameplay::i) {
        if (auto* follower = Gameplay::i.get()->PlayerFollower.get()) {
            const float s = transform().localScale().x;
            // A scale of 0.5 means no extra distance, 1 gives half of camDistValue and 1.5 all of
            // it.
            const Vec3 wanted((s - 0.5f) * camDistValue);
            const float frames = e.time().deltaTime / kReferenceFrame;
            // One reference frame covers 0.65 of the gap; two cover 1 - 0.35 * 0.35 = 0.8775, the
            // same as two single steps.
            const float share = 1.f - std::pow(1.f - kCameraCatchUp, frames);
            follower->Offset += (wanted - follower->Offset) * share;
        }
    }
    // Breaking is a development key; a release build never breaks.
    allowTobreak = platform::kDevelopmentBuild && e.input().GetKey("B");
}

void Player::OnLateUpdate() {
    auto* body = rb.get();
    if (!body) return;
    // Movement writes the position directly, so sideways speed left by contacts would make the
    // monster slide. It is cleared, while y is kept so that falling still works. Spin is cleared
    // too, since the facing is set by hand.
    const Vec3 v = body->velocity();
    if (v != Vec3(0)) body->setVelocity(Vec3(0, v.y, 0));
    if (body->angularVelocity() != Vec3(0)) body->setAngularVelocity(Vec3(0));
}

void Player::OnDestroy() {
    // A scene that unloads during the death slow-down must not leave the game slowed.
    if (slowedTime_) engine().time().timeScale = 1.f;
    slowedTime_ = false;
}

// --- stages --------------------------------------------------------------------------------------

void Player::EvolveStage() {
    if (MonsterLevel > static_cast<int>(MonsterStage.size())) return;
    // Leaves only the stage of the current level active. GetActiveAnim depends on this, as it
    // returns the first active stage it meets.
    for (std::size_t k = 0; k < MonsterStage.size(); ++k)
        if (auto* stage = MonsterStage[k].get()) stage->object().SetActive(static_cast<int>(k) == MonsterLevel);
}

// Returns the first stage whose own active flag is set, even under a hidden parent, or null when
// there is none. The answer changes after EvolveStage, so fetch it anew instead of keeping it.
Animator* Player::GetActiveAnim() {
    for (auto& stage : MonsterStage)
        if (auto* a = stage.get(); a && a->object().activeSelf()) return a;
    return nullptr;
}

// --- steering -------------------------------------------------------------------------------------

void Player::CheckForInput() {
    auto& in = engine().input();
    // The stick is read only while it is on screen: hiding it at the end of play stops it.
    const bool shown = !joystick || joystick->activeInHierarchy();
    const float h = shown ? in.joystickHorizontal() : 0.f;
    const float v = shown ? in.joystickVertical() : 0.f;
    if (h <= MoveDragValue && h >= -MoveDragValue && v <= MoveDragValue && v >= -MoveDragValue) {
        isMoving = false;
        return;
    }
    // Moves first, because the move returns the stick direction turned to the camera, and the
    // monster has to face that and not the raw stick.
    RotateTowardMovementVector(MoveTowardTarget(Vec3(h, 0, v)));
    isMoving = true;
}

// Turns the stick by the camera's yaw alone, so a camera looking down does not push the monster
// into the ground. At yaw 90 a push of (0, 0, 1) becomes (1, 0, 0). The stick's length is kept, so
// half a push moves at half speed; without a camera the world axes are used.
Vec3 Player::MoveTowardTarget(Vec3 v) {
    float yaw = 0;
    if (auto* cam = Cam.get()) yaw = cam->transform().eulerAngles().y;
    const Vec3 d = platform::EulerDegrees(Vec3(0, yaw, 0)) * v;
    transform().setPosition(transform().position() + d * MovementSpeed * engine().time().deltaTime);
    return d;
}

// Turns toward the flat direction by at most RotationSpeed degrees per 1/60 s. With a speed of 10,
// a 90 degree turn gets a slerp share of 10 / 90, about 0.11, in one such step, and the last part
// snaps to the target. A direction with no flat part is ignored, as it could not be normalized.
void Player::RotateTowardMovementVector(Vec3 d) {
    const Vec3 flat(d.x, 0, d.z);
    if (glm::length(d) == 0 || glm::length(flat) < 1e-6f) return;
    const platform::Quat wanted = glm::quatLookAtLH(glm::normalize(flat), Vec3(0, 1, 0));
    const platform::Quat current = transform().rotation();
    const float limit = RotationSpeed * engine().time().deltaTime / kReferenceFrame;
    // A quaternion and its negative are the same rotation, so the sign is dropped to measure the
    // shorter way; the cap at 1 keeps rounding from pushing acos out of its range.
    const float cosHalf = std::min(1.f, std::abs(glm::dot(current, wanted)));
    const float angle = glm::degrees(2.f * std::acos(cosHalf));
    if (angle <= limit || angle < 1e-4f)
        transform().setRotation(wanted);
    else
        transform().setRotation(glm::slerp(current, wanted, limit / angle));
}

void Player::PlayRunAnimation() {
    auto* a = GetActiveAnim();
    if (a && a->GetBool(Run) != isMoving) a->SetBool(Run, isMoving);
}

// Casts a ray toward each zone and stops at the first that meets an enemy or a breakable. It also
// leaves the last measured length in RayLength, which AttackEnemy uses for its own rays, so a
// change here alters the reach of the blows.
bool Player::checkforEnemy() {
    const Vec3 at = transform().position();
    const Vec3 origin = at + Vec3(0, 0.5f, 0);
    for (auto& zone : rayZones) {
        auto* z = zone.get();
        if (!z) continue;
        const Vec3 point = z->transform().position();
        RayLength = glm::length(point - at);
        const Vec3 dir = point - origin;
        if (glm::length(dir) < 1e-6f) continue;
        auto hit = engine().physics().Raycast(origin, glm::normalize(dir), RayLength);
        if (hit && hit->object && (hit->object->CompareTag("Enemy") || hit->object->CompareTag("Breakable")))
            return true;
    }
    return false;
}

// --- contacts ------------------------------------------------------------------------------------

void Player::OnTriggerBegin(platform::Collider& other) {
    SceneObject& thing = other.object();
    if (thing.destroyPending()) return;
    if (thing.CompareTag("Obs")) {
        GotHit(5);
    } else if (thing.CompareTag("Elements")) {
        auto* orb = thing.GetComponent<elementScript>();
        if (!orb || orb->destroyPending()) return;
        if (orb->notElement) {
            orb->gotCollected();
            vibrate(15);
        } else if (orb->elementType == MonsterType) {
            orb->gotCollected();
            Collect();
        } else {
            orb->wrong();
            // Power 0 plays the hurt reaction without taking health.
            GotHit(0);
        }
    } else if (thing.CompareTag("Enemy")) {
        if (auto* enemy = thing.GetComponent<EnemyScript>()) enemyAddRemove(true, enemy);
    }
}

void Player::OnTriggerStay(platform::Collider& other) {
    if (other.object().CompareTag("Enemy")) EnemyInRange();
}

void Player::OnTriggerEnd(platform::Collider& other) {
    if (!other.object().CompareTag("Enemy")) return;
    setAnimBool(Attack, false);
    if (auto* enemy = other.object().GetComponent<EnemyScript>()) enemyAddRemove(false, enemy);
}

// Lists each enemy once: a second add, or the removal of an unlisted enemy, changes nothing.
void Player::enemyAddRemove(bool add, EnemyScript* enm) {
    auto found = std::find_if(enemiesInRange.begin(), enemiesInRange.end(),
                              [enm](const Ref<EnemyScript>& r) { return r.get() == enm; });
    if (add && found == enemiesInRange.end())
        enemiesInRange.emplace_back(enm);
    else if (!add && found != enemiesInRange.end())
        enemiesInRange.erase(found);
}

// Drops references that have gone empty first, since an enemy destroyed in range without a trigger
// end would otherwise hold the attack on.
void Player::EnemyInRange() {
    std::erase_if(enemiesInRange, [](const Ref<EnemyScript>& r) { return !r; });
    setAnimBool(Attack, !enemiesInRange.empty());
}

// --- collecting and evolving -------------------------------------------------------------------

void Player::Collect() {
    collectedPoints += 1;
    const int last = lastStage();
    // With a threshold of 10 and an increase of 5, the tenth orb evolves the monster, the next
    // threshold is 15 and the count restarts at 1, so 14 more orbs are needed. MonsterLevel rises
    // before the transformation, which picks the model by it.
    if (collectedPoints >= evolutionPoint && MonsterLevel < last) {
        MonsterLevel += 1;
        MonsterTransformation();
        collectedPoints = 1;
    }
    Animator* model = GetActiveAnim();
    if (MonsterLevel < last) {
        if (model) {
            auto& t = model->transform();
            // The running growth is ended before localScale is read, so the next target is not
            // reckoned from a scale that a tween is still changing.
            engine().tweens().KillTarget(t, true);
            // With a limit of 1.5 and 10 points the step is 0.05 per orb; max keeps a threshold of
            // 0 from dividing by zero.
            const float step = (L1_scaleLimit - 1.f) / static_cast<float>(std::max(1, evolutionPoint));
            engine().tweens().Scale(t, t.localScale() + Vec3(step), kGrowSeconds).SetEase(GrowEaseCurve);
        }
    } else {
        if (model && !engine().tweens().IsTweening(kModelPunchId))
            engine().tweens().PunchScale(model->transform(), Vec3(0.15f), 0.3f, 1, 0.f).SetId(kModelPunchId);
        if (auto* holder = PowerBarParent.get()) holder->SetActive(false);
        if (auto* gate = gateOpen.get()) {
            gate->Restart();
            // Clearing the reference makes the gate open once, however many orbs follow.
            gateOpen = nullptr;
        }
    }
    auto* holder = PowerBarParent.get();
    if (holder && holder->activeInHierarchy()) {
        if (auto* bar = PowerBar.get()) bar->setValue(static_cast<float>(collectedPoints));
        if (SceneObject* outer = holder->parent(); outer && !engine().tweens().IsTweening(kBarPunchId))
            engine().tweens().PunchScale(outer->transform(), Vec3(0.1f), 0.3f).SetId(kBarPunchId);
    }
    vibrate(15);
}

// Raises the threshold, then swaps the model before asking for the animator, so that Transform
// plays on the new stage. It runs on layer 1, where ModelAnimation looks for it by default.
void Player::MonsterTransformation() {
    evolutionPoint += IncreaseEvolutionPoint;
    PlayEffect(TransformationEffect);
    EvolveStage();
    if (auto* a = GetActiveAnim()) a->Play("Transform", 1);
    vibrate(25);
}

// --- fighting -------------------------------------------------------------------------------------

void Player::GotHit(int power) {
    health -= power;
    if (auto* a = GetActiveAnim()) a->Play("GotHit", 2);
    PlayEffect(gotHitParticle);
    vibrate(25);
}

// Deals one blow: casts toward the zones in order with the RayLength that checkforEnemy left, and
// stops at the first enemy hit, so one blow hurts one enemy at most. A breakable shows the punch
// effect, and it ends the blow unless breaking is allowed.
void Player::AttackEnemy() {
    const Vec3 origin = transform().position() + Vec3(0, 0.2f, 0);
    for (auto& zone : rayZones) {
        auto* z = zone.get();
        if (!z) continue;
        const Vec3 dir = z->transform().position() - origin;
        if (glm::length(dir) < 1e-6f) continue;
        auto hit = engine().physics().Raycast(origin, glm::normalize(dir), RayLength);
        if (!hit || !hit->object) continue;
        SceneObject& thing = *hit->object;
        if (thing.CompareTag("Enemy")) {
            if (auto* enemy = thing.GetComponent<EnemyScript>()) {
                enemy->EnemyGotHit(PlayerPower, true);
                vibrate(20);
                return;
            }
        }
        if (!thing.CompareTag("Breakable")) continue;
        PlayEffect(PunchEffect);
        if (!allowTobreak) return;
        platform::log::Line("Break....# # * * # #");
        // Disabled before the pieces are pushed, so they do not collide with the shell that held
        // them.
        if (auto* box = thing.GetComponent<platform::BoxCollider>()) box->setEnabled(false);
        std::vector<Ref<SceneObject>> pieces;
        auto& random = engine().random();
        for (int k = 0; k < thing.childCount(); ++k) {
            SceneObject* piece = thing.child(k);
            piece->SetActive(true);
            if (auto* body = piece->GetComponent<platform::Rigidbody>()) {
                const float r1 = random.Value(), r2 = random.Value(), r3 = random.Value();
                body->AddForce(Vec3(kBreakImpulse * r1, kBreakImpulse * r2, kBreakImpulse * r3),
                               platform::ForceMode::Impulse);
            }
            if (piece->GetComponent<Debri>()) pieces.emplace_back(piece);
        }
        StartSequence(afterBreaking(std::move(pieces)));
        // Only the mesh is hidden, since deactivating the object would hide its child pieces too.
        if (auto* mesh = thing.GetComponent<platform::MeshRenderer>()) mesh->setEnabled(false);
    }
}

// Takes the list by value, so the sequence owns it across the wait; a reference would dangle once
// AttackEnemy returns. Pieces destroyed in the meantime are skipped.
platform::Sequence Player::afterBreaking(std::vector<Ref<SceneObject>> pieces) {
    co_await platform::WaitSeconds(kBreakGatherSeconds);
    for (auto& p : pieces) {
        auto* piece = p.get();
        if (!piece) continue;
        if (auto* debri = piece->GetComponent<Debri>()) {
            debri->smoothness = kDebrisSpeed;
            debri->collect(&object());
        }
    }
}

void Player::PlayerKilledEnemy() {
    if (engine().tweens().IsTweening(kKillGrowId)) engine().tweens().Kill(kKillGrowId, true);
    const float s = transform().localScale().x;
    // The limit decides whether another growth step begins; power rises by 5 even when it is
    // reached.
    if (s < MaximumScaleLimit)
        engine()
            .tweens()
            .Scale(transform(), Vec3(s + WholePlayerGrowValue), kGrowSeconds)
            .SetEase(GrowEaseCurve)
            .SetId(kKillGrowId);
    PlayerPower += 5;
}

// Watches health while the bar is shown and starts the death at 0 or below. The canvas takes on
// the camera's rotation so that the bar stays flat to the view.
void Player::ManageHelathBar() {
    auto* bar = PlayerHealthBar.get();
    if (!bar || !bar->object().activeInHierarchy()) return;
    bar->setValue(static_cast<float>(health));
    if (health <= 0) Die();
    if (auto* canvas = WorldCanvas.get(); canvas && Cam) canvas->transform().setRotation(Cam->transform().rotation());
}

// The flag is set before the sequence starts, so further calls cannot start a second death.
void Player::Die() {
    if (dyingStarted_) return;
    dyingStarted_ = true;
    StartSequence(dying());
}

// Stops the player, plays the fall in slow motion and reports the loss once time runs normally
// again. isDead goes first, as it halts OnUpdate, which would otherwise set the animation flags
// again.
platform::Sequence Player::dying() {
    isDead = true;
    if (auto* stick = joystick.get()) stick->SetActive(false);
    setAnimBool(Attack, false);
    setAnimBool(Run, false);
    if (auto* a = GetActiveAnim()) a->Play("Die", 0, 0.25f);
    object().setTag("Untagged");
    engine().time().timeScale = kDeathTimeScale;
    slowedTime_ = true;
    // A wait in game time would last 2 s at half speed.
    co_await platform::WaitRealSeconds(kDeathSlowSeconds);
    engine().time().timeScale = 1.f;
    slowedTime_ = false;
    if (GameManagerScript::i) GameManagerScript::i->levelFaild();
}

// Reuses isDead to halt OnUpdate, so the winner no longer steers or attacks, and a win that comes
// after a death is ignored.
void Player::win() {
    if (isDead) return;
    isDead = true;
    if (auto* stick = joystick.get()) stick->SetActive(false);
    setAnimBool(Attack, false);
    setAnimBool(Run, false);
    if (auto* a = GetActiveAnim()) a->Play("Transform", 1);
}

// Switches only the pictures; the joystick object's own active state is untouched, so
// CheckForInput goes on reading the stick.
void Player::visibleJoysticImages(bool v) {
    for (auto& image : joysticImages)
        if (auto* i = image.get()) i->setEnabled(v);
}

}  // namespace game
