/*
 * Runs one enemy from start to death. In chase mode each update casts a ray ahead: if it meets the
 * player the enemy pursues, otherwise it wanders between Gameplay's waypoints. The attack
 * animation's hit moment comes back through AttackPlayer, which casts its own ray and deals the
 * damage, and EnemyGotHit leads to dead when health runs out. Target holds the wandering goal and
 * Opponent the player last seen, and both drive the same navigation agent.
 */
#include "brawler/EnemyScript.h"

#include <algorithm>

#include "brawler/BrawlerLayers.h"
#include "brawler/Gameplay.h"
#include "brawler/Player.h"
#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Slider.h"
#include "arena/FaceArrowScript.h"

namespace game {

using platform::Ref;
using platform::SceneObject;
using platform::Vec3;

const platform::ClassInfo& EnemyScript::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<EnemyScript>("EnemyScript", &platform::Behaviour::StaticClass())
            .Field("enemyState", &EnemyScript::enemyState)
            .Field("EnemyPowerForPlayer", &EnemyScript::EnemyPowerForPlayer)
            .Field("EnemyPowerForOtherEnemies", &EnemyScript::EnemyPowerForOtherEnemies)
            .Field("Target", &EnemyScript::Target)
            .Field("MinDistance", &EnemyScript::MinDistance)
            .Field("EnemyDead", &EnemyScript::EnemyDead)
            .Field("chaseMode", &EnemyScript::chaseMode)
            .Field("RayLength", &EnemyScript::RayLength)
            .Field("EnemyHelath", &EnemyScript::EnemyHelath)
            .Field("Opponent", &EnemyScript::Opponent)
            .Field("destinationWayPoint", &EnemyScript::destinationWayPoint)
            .Field("PlayerInRange", &EnemyScript::PlayerInRange)
            .Field("lastHitByplayer", &EnemyScript::lastHitByplayer)
            .Field("inIOZone", &EnemyScript::inIOZone)
            .Method("AttackPlayer", &EnemyScript::AttackPlayer)
            .Method("dead", &EnemyScript::dead)
            .Method("moveRandomly", &EnemyScript::moveRandomly)
            .Build();
    return info;
}

// The parameter names are hashed once here because OnUpdate uses them on every frame of a chase.
EnemyScript::EnemyScript()
    : Chase(platform::Animator::StringToHash("Run")), Attack(platform::Animator::StringToHash("Attack")) {}

void EnemyScript::OnStart() {
    if (Gameplay::i) Gameplay::i->Enemies.emplace_back(this);
    EnemyDead = false;
    anim = object().GetComponentInChildren<platform::Animator>(true);
    agent = object().GetComponent<platform::NavMeshAgent>();
    rb = object().GetComponent<platform::Rigidbody>();
    // Taller enemies are tougher: 100 health at a height scale of 1.5 becomes 130. This must
    // precede the bar setup, which takes the result as its maximum.
    EnemyHelath = static_cast<int>(static_cast<float>(EnemyHelath) + transform().localScale().y * 20.f);
    if (auto* bar = EnemyHealthBar.get()) {
        bar->setMaxValue(static_cast<float>(EnemyHelath));
        bar->setValue(static_cast<float>(EnemyHelath));
    }
    PlayerScript = engine().FindObjectOfType<Player>();
    if (auto* bar = EnemyHealthBar.get()) bar->object().SetActive(false);
    enemyState = EnemyState::Idle;
}

void EnemyScript::OnUpdate() {
    auto* a = agent.get();
    if (EnemyDead) {
        if (a) a->setIsStopped(true);
    } else if (chaseMode) {
        if (auto* bar = EnemyHealthBar.get(); bar && !bar->object().activeSelf()) bar->object().SetActive(true);
        if (auto* animator = anim.get()) {
            // Read before RayHitEnemy moves the agent, so the run flag shows the state left by the
            // previous frame.
            animator->SetBool(Chase, a && !a->isStopped());
            animator->SetBool(Attack, RayHitEnemy());
        } else {
            // The call is needed even without an animator, because RayHitEnemy also does the
            // steering.
            RayHitEnemy();
        }
        if (auto* arrow = object().GetComponent<FaceArrowScript>(); arrow && !arrow->enabled()) arrow->setEnabled(true);
    }
    healthBarManager();
}

void EnemyScript::OnLateUpdate() {
    // Contacts must not spin the body, since its facing is set by code and aims both the sight ray
    // and the blow.
    if (auto* body = rb.get(); body && body->angularVelocity() != Vec3(0)) body->setAngularVelocity(Vec3(0));
}

void EnemyScript::healthBarManager() {
    auto* bar = EnemyHealthBar.get();
    if (!bar || !bar->object().activeInHierarchy()) return;
    bar->setValue(static_cast<float>(EnemyHelath));
    auto* cam = platform::Camera::main(engine());
    // Copying the camera's rotation keeps the bar facing the viewer however the enemy turns.
    if (auto* canvas = WorldCanvas.get(); canvas && cam) canvas->transform().setRotation(cam->transform().rotation());
}

// --- seeing, chasing and wandering -----------------------------------------------------------

bool EnemyScript::RayHitEnemy() {
    const Vec3 origin = transform().position() + Vec3(0, yOffset, 0);
    // Only the first thing hit counts, so a wall or another enemy in between hides the player and
    // the enemy goes back to wandering.
    auto hit = engine().physics().Raycast(origin, transform().forward(), RayLength, kSightMask);
    if (hit && hit->object && hit->object->CompareTag("Player")) {
        Opponent = hit->object;
        chaseOpponent();
        return true;
    }
    ChaseTarget();
    return false;
}

// Draws a waypoint when there is none, then resumes an agent that chaseOpponent may have stopped.
void EnemyScript::ChaseTarget() {
    if (!destinationWayPoint) moveRandomly();
    auto* a = agent.get();
    auto* target = Target.get();
    if (!a || !target) return;
    a->SetDestination(target->transform().position());
    if (a->isStopped()) a->setIsStopped(false);
}

void EnemyScript::chaseOpponent() {
    auto* a = agent.get();
    auto* opponent = Opponent.get();
    if (!opponent) return;
    const Vec3 at = opponent->transform().position();
    if (a) a->SetDestination(at);
    const Vec3 here = transform().position();
    // The height difference is ignored so the enemy stays upright, and a nearly zero distance is
    // skipped because it gives no direction to face.
    if (glm::length(Vec3(at.x - here.x, 0, at.z - here.z)) > 1e-4f) transform().LookAt(Vec3(at.x, here.y, at.z));
    // Decided anew on each call: the enemy halts within MinDistance and walks again once the
    // opponent moves off.
    if (a) a->setIsStopped(a->remainingDistance() < MinDistance);
}

void EnemyScript::moveRandomly() {
    if (!Gameplay::i) return;
    const auto& points = Gameplay::i->wayPoints;
    const int count = static_cast<int>(points.size());
    // The draw leaves out the last waypoint, which would leave nothing to draw from with a
    // single waypoint: then that one is the only place to go, and with none the enemy keeps
    // its current target.
    if (count == 0) return;
    auto& random = engine().random();
    auto draw = [&] { return count == 1 ? 0 : random.Range(0, count - 1); };
    int index = draw();
    if (destinationWayPoint)
        for (int tries = 1; tries < count && points[static_cast<std::size_t>(index)] == destinationWayPoint; ++tries)
            index = draw();
    SceneObject* chosen = points[static_cast<std::size_t>(index)].get();
    destinationWayPoint = chosen;
    Target = chosen;
    // A waypoint that no longer exists leaves the destination empty, which makes ChaseTarget draw
    // again on its next call.
    if (!chosen) return;
    const Vec3 here = transform().position();
    const Vec3 there = chosen->transform().position();
    if (glm::length(Vec3(there.x - here.x, 0, there.z - here.z)) > 1e-4f)
        engine().tweens().LookAt(transform(), Vec3(there.x, here.y, there.z), kLookAtSeconds);
}

// Casts one ray towards each live zone marker, from half a unit above the enemy's origin, and
// stops at the first that meets the player. A marker sitting on the origin is skipped, as it has
// no direction to normalize.
bool EnemyScript::checkforEnemy() {
    const Vec3 origin = transform().position() + Vec3(0, 0.5f, 0);
    for (auto& zone : rayZones) {
        auto* z = zone.get();
        if (!z) continue;
        const Vec3 dir = z->transform().position() - origin;
        if (glm::length(dir) < 1e-6f) continue;
        auto hit = engine().physics().Raycast(origin, glm::normalize(dir), RayLength, kSightMask);
        if (hit && hit->object && hit->object->CompareTag("Player")) {
            platform::log::Line("Ray Hit .........>>>");
            return true;
        }
    }
    return false;
}

platform::Sequence EnemyScript::changeState() {
    enemyState = EnemyState::Fighting;
    statechanged = true;
    co_await platform::WaitSeconds(FightingTime);
    enemyState = EnemyState::Moving;
    statechanged = false;
}

// --- contacts --------------------------------------------------------------------------------

void EnemyScript::OnTriggerBegin(platform::Collider& other) {
    SceneObject& thing = other.object();
    if (thing.CompareTag("Player") || thing.CompareTag("Enemy")) PlayerInRange = true;
    // Only the waypoint being headed for triggers a new choice; others crossed on the way are
    // ignored.
    if (thing.CompareTag("WayPoint") && destinationWayPoint == &thing) moveRandomly();
}

void EnemyScript::OnTriggerEnd(platform::Collider& other) {
    if (other.object().CompareTag("Player")) PlayerInRange = false;
}

// --- fighting --------------------------------------------------------------------------------

void EnemyScript::AttackPlayer() {
    if (EnemyDead) return;
    // The ray is cast at the moment of the blow, so a player who has stepped aside since the swing
    // began is missed, and another enemy standing in front takes the hit instead.
    auto hit = engine().physics().Raycast(transform().position(), transform().forward(), RayLength, kSightMask);
    if (!hit || !hit->object) return;
    if (auto* player = hit->object->GetComponent<Player>()) player->GotHit(EnemyPowerForPlayer);
    if (auto* other = hit->object->GetComponent<EnemyScript>()) other->EnemyGotHit(EnemyPowerForOtherEnemies, false);
}

// Health may drop below zero, and further hits can call dead again; its onceDone guard makes the
// repeats harmless.
void EnemyScript::EnemyGotHit(int power, bool byPlayer) {
    lastHitByplayer = byPlayer;
    if (auto* a = anim.get()) a->Play("GotHit", 1);
    if (auto* p = BodyParticle.get()) p->Play();
    EnemyHelath -= power;
    if (EnemyHelath <= 0) dead();
}

void EnemyScript::dead() {
    if (onceDone) return;
    onceDone = true;
    EnemyDead = true;
    if (Gameplay::i) {
        Gameplay::i->RemoveEnemy(this);
        Gameplay::i->sendEnemy();
    }
    // The smoke and the puddle stay behind in the arena when the body goes.
    if (auto* smoke = SmokePoof.get()) {
        smoke->object().SetParent(nullptr, true);
        // Once detached, the smoke no longer goes away with the enemy, so it is set to destroy
        // itself when it stops.
        smoke->stopAction = platform::ParticleStopAction::Destroy;
        smoke->Play();
    }
    if (auto* p = puddle.get()) {
        p->SetParent(nullptr, true);
        p->SetActive(true);
    }
    object().SetActive(false);
    if (auto* player = PlayerScript.get()) player->breakLoop = true;
    // Listeners get a reference to this enemy, so they are told before its object is handed over
    // for destruction.
    onDead.Invoke(*this);
    engine().Destroy(&object());
}

}  // namespace game
