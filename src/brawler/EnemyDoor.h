#pragma once
// The gate between the enemies' pen and the fighting ground. It counts each enemy that
// walks through its trigger and sinks into the ground to open, rising again to close.
#include "platform/Engine.h"

namespace platform {
class Collider;
}

namespace game {

class EnemyDoor : public platform::Behaviour {
    PLATFORM_CLASS(EnemyDoor)
public:
    static constexpr float kMoveSeconds = 0.4f;
    static constexpr float kClosedHeight = 1.f;
    static constexpr float kOpenHeight = -1.f;

    void closeDoor();
    void OpenDoor();
    void StopTriggerRegistering();
    void OnTriggerBegin(platform::Collider& other) override;
};

}  // namespace game
