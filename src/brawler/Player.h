#pragma once
// The brawler's player monster: steered by the joystick, it collects orbs of its element to
// evolve through its stage models, opens the level's gate at its last stage, then fights the
// enemies behind it, growing and gaining power with each kill, until it wins or dies.
#include <vector>

#include "platform/Engine.h"
#include "platform/tween/AnimationCurve.h"

namespace platform {
class Animator;
class Camera;
class Collider;
class Image;
class ParticleSystem;
class Rigidbody;
class Slider;
class TweenAnimation;
class VirtualCamera;
}  // namespace platform

namespace game {

class EnemyScript;

class Player : public platform::Behaviour {
    PLATFORM_CLASS(Player)
public:
    enum class ElementType { Fire = 0, Water = 1, Earth = 2, Air = 3 };

    // Tween ids that keep repeated punches and growths from stacking.
    static constexpr int kBarPunchId = 2;
    static constexpr int kModelPunchId = 3;
    static constexpr int kKillGrowId = 4;

    ElementType MonsterType = ElementType::Fire;
    std::vector<platform::Ref<platform::Animator>> MonsterStage;
    int MonsterLevel = 0;
    int evolutionPoint = 5;
    int IncreaseEvolutionPoint = 3;
    int collectedPoints = 0;
    float L1_scaleLimit = 1.4f;
    float WholePlayerGrowValue = 0.15f;
    float MaximumScaleLimit = 3.f;
    platform::AnimationCurve GrowEaseCurve = platform::AnimationCurve::Linear(0, 0, 1, 1);
    int PlayerPower = 10;
    int health = 100;
    bool isDead = false;
    bool StartGame = false;
    bool Usejoystick = false;
    bool isMoving = false;
    float MoveDragValue = 0.1f;
    float MovementSpeed = 6.f;
    // Degrees per 1/60 s: the turn limit is scaled by the frame time so that a turn takes
    // the same time at any frame rate.
    float RotationSpeed = 12.f;
    platform::Ref<platform::SceneObject> joystick;
    std::vector<platform::Ref<platform::Image>> joysticImages;
    platform::Ref<platform::Camera> Cam;
    platform::Ref<platform::VirtualCamera> FirstCam;
    platform::Ref<platform::VirtualCamera> secondCam;
    float camDistValue = 1.5f;
    platform::Ref<platform::Slider> PowerBar;
    platform::Ref<platform::SceneObject> PowerBarParent;
    platform::Ref<platform::Slider> PlayerHealthBar;
    platform::Ref<platform::SceneObject> WorldCanvas;
    platform::Ref<platform::SceneObject> tutorial;
    platform::Ref<platform::ParticleSystem> TransformationEffect;
    platform::Ref<platform::ParticleSystem> gotHitParticle;
    platform::Ref<platform::ParticleSystem> PunchEffect;
    std::vector<platform::Ref<platform::SceneObject>> rayZones;
    float RayLength = 2.5f;
    std::vector<platform::Ref<EnemyScript>> enemiesInRange;
    bool allowTobreak = false;
    bool breakLoop = false;
    platform::Ref<platform::TweenAnimation> gateOpen;
    platform::Ref<platform::TweenAnimation> ioDoor;
    platform::Ref<platform::Rigidbody> rb;

    const int Run;
    const int Attack;
    const int RunAnimSpeed;

    Player();

    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;
    void OnTriggerBegin(platform::Collider& other) override;
    void OnTriggerStay(platform::Collider& other) override;
    void OnTriggerEnd(platform::Collider& other) override;

    void EvolveStage();
    platform::Animator* GetActiveAnim();
    void CheckForInput();
    platform::Vec3 MoveTowardTarget(platform::Vec3 v);
    void RotateTowardMovementVector(platform::Vec3 d);
    void PlayRunAnimation();
    bool checkforEnemy();
    void Collect();
    void MonsterTransformation();
    void GotHit(int power);
    void enemyAddRemove(bool add, EnemyScript* enm);
    void EnemyInRange();
    void AttackEnemy();
    void PlayerKilledEnemy();
    void ManageHelathBar();
    void Die();
    void win();
    void visibleJoysticImages(bool v);
    void FollowPath() {}
    void UnFollowPath() {}

    int lastStage() const { return static_cast<int>(MonsterStage.size()) - 1; }

private:
    platform::Sequence dying();
    platform::Sequence afterBreaking(std::vector<platform::Ref<platform::SceneObject>> pieces);
    void setAnimBool(int id, bool value);
    void vibrate(int ms);

    bool dyingStarted_ = false;
    bool slowedTime_ = false;  // this monster set the death slow-down and has not undone it
};

}  // namespace game
