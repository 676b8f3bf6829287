/*
 * Slides the gate between two fixed heights and tells Gameplay about each enemy that enters its
 * trigger. Opening and closing share one helper, and the class info publishes the door's commands
 * by name.
 */
#include "brawler/EnemyDoor.h"

#include "brawler/Gameplay.h"
#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/tween/TweenSystem.h"

namespace game {

const platform::ClassInfo& EnemyDoor::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<EnemyDoor>("EnemyDoor", &platform::Behaviour::StaticClass())
            .Method("closeDoor", &EnemyDoor::closeDoor)
            .Method("OpenDoor", &EnemyDoor::OpenDoor)
            .Method("StopTriggerRegistering", &EnemyDoor::StopTriggerRegistering)
            .Build();
    return info;
}

namespace {

void MoveToHeight(platform::Transform& t, float height) {
    platform::Vec3 to = t.position();
    to.y = height;
    // A move still running is cancelled first, or an open and a close in quick succession would
    // both pull at the height.
    t.object().engine().tweens().KillTarget(t);
    t.object().engine().tweens().Move(t, to, EnemyDoor::kMoveSeconds);
}

}  // namespace

void EnemyDoor::closeDoor() { MoveToHeight(transform(), kClosedHeight); }

void EnemyDoor::OpenDoor() { MoveToHeight(transform(), kOpenHeight); }

void EnemyDoor::StopTriggerRegistering() {
    // Switching off the box ends the counting, while the door can still move.
    if (auto* box = object().GetComponent<platform::BoxCollider>()) box->setEnabled(false);
}

void EnemyDoor::OnTriggerBegin(platform::Collider& other) {
    if (other.object().CompareTag("Enemy") && Gameplay::i) Gameplay::i->EnemyEnteredio();
}

}  // namespace game
