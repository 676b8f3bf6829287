#pragma once
// One brawler enemy: waits where it was placed until sent, then walks between the arena's
// waypoints, locks onto the player monster when its forward ray sees it, fights with its
// attack animation, shows a health bar, and dies.
#include <vector>

#include "platform/Engine.h"
#include "platform/Signal.h"

namespace platform {
class Animator;
class Collider;
class NavMeshAgent;
class ParticleSystem;
class Rigidbody;
class Slider;
}  // namespace platform

namespace game {

class Player;

class EnemyScript : public platform::Behaviour {
    PLATFORM_CLASS(EnemyScript)
public:
    enum class EnemyState { Idle = 0, Moving = 1, Fighting = 2 };

    static constexpr float kLookAtSeconds = 0.7f;

    EnemyState enemyState = EnemyState::Idle;
    int EnemyPowerForPlayer = 5;
    int EnemyPowerForOtherEnemies = 8;
    platform::Ref<platform::NavMeshAgent> agent;
    platform::Ref<platform::SceneObject> Target;
    platform::Ref<platform::Animator> anim;
    float MinDistance = 1.8f;
    const int Chase;
    const int Attack;
    bool EnemyDead = false;
    platform::Ref<Player> PlayerScript;
    bool chaseMode = false;
    platform::Ref<platform::Rigidbody> rb;
    float RayLength = 2.5f;
    float yOffset = 0.8f;
    platform::Ref<platform::SceneObject> puddle;
    platform::Ref<platform::ParticleSystem> BodyParticle;
    platform::Ref<platform::ParticleSystem> SmokePoof;
    int EnemyHelath = 50;
    platform::Ref<platform::Slider> EnemyHealthBar;
    platform::Ref<platform::SceneObject> WorldCanvas;
    bool onceDone = false;
    platform::Ref<platform::SceneObject> Opponent;
    std::vector<platform::Ref<platform::SceneObject>> rayZones;
    platform::Ref<platform::SceneObject> destinationWayPoint;
    float FightingTime = 1.2f;
    bool PlayerInRange = false;
    bool lastHitByplayer = false;
    bool inIOZone = false;
    bool statechanged = false;

    // Authored on the enemy template: the scene listens here to reward the player's kills
    // and to end the level when the last enemy falls. Called once, as the enemy dies.
    platform::Signal<EnemyScript&> onDead;

    EnemyScript();

    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;

    void AttackPlayer();
    void EnemyGotHit(int power, bool byPlayer);
    void dead();
    bool RayHitEnemy();
    void ChaseTarget();
    void chaseOpponent();
    void moveRandomly();
    void healthBarManager();
    bool checkforEnemy();
    platform::Sequence changeState();
    void putOutline() {}
};

}  // namespace game
