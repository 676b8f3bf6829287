#pragma once
// Turns a play scene's lighting to night on the night levels of the three-level cycle:
// lit windows and street lamps on, the sun dimmed and tinted.
#include <vector>

#include "platform/Engine.h"

namespace platform {
class Light;
}

namespace game {

class NightMode : public platform::Behaviour {
    PLATFORM_CLASS(NightMode)
public:
    std::vector<platform::Ref<platform::SceneObject>> windowLights;
    bool isNightMode = false;
    std::vector<platform::Ref<platform::Light>> directionalLights;
    platform::Color lightColor{0.35f, 0.4f, 0.75f, 1.f};
    float LightBrightness = 0.35f;

    void OnStart() override;
};

}  // namespace game
