#pragma once
// A burst of coins that springs out around the element it sits on and flies into a
// destination (the cash counter), each coin buzzing as it lands. Purely a show: whoever plays
// it adds the cash to the balance itself.
#include "platform/Engine.h"

namespace platform {
class UiRect;
}

namespace game {

class CoinsReward : public platform::Behaviour {
    PLATFORM_CLASS(CoinsReward)
public:
    platform::Prefab rewardPrefab;
    platform::Ref<platform::SceneObject> destinaion;
    platform::Ref<platform::SceneObject> parent;
    int amount = 0;
    float coinZPos = 100;
    float xYOffset = 15;
    bool callOnStart = false;
    platform::Ref<platform::UiRect> rt;

    void OnStart() override;
    // One burst with the fields as they are now; changing them later leaves it alone.
    void Animate();
};

// Where an object sits for a fly-to effect: its point on the canvas when it is a UI element,
// otherwise its world x and y.
platform::Vec2 FlightPoint(const platform::SceneObject& object);
// Puts an object at a flight point (see FlightPoint), keeping its local z at z.
void SetFlightPoint(platform::SceneObject& object, platform::Vec2 point, float z);

}  // namespace game
