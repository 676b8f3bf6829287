#pragma once
// A slime's name tag: turns to face the camera and shows the slime's name in its colour.
#include <string>

#include "platform/Engine.h"

namespace platform {
class WorldText;
}

namespace game {

class FaceToCam : public platform::Behaviour {
    PLATFORM_CLASS(FaceToCam)
public:
    void OnStart() override;
    void OnLateUpdate() override;

    void setName(const std::string& playerName);
    void setName(const std::string& playerName, platform::Color c);
    void setTriangleColor(platform::Color c);
    // Tints the sprite on the tag's child at index 1 (the badge behind the name).
    void tintSprite(platform::Color c);

private:
    platform::Ref<platform::WorldText> NameText;
    platform::Ref<platform::SceneObject> CameraTransform;
    platform::Transform::LookAtMemo facing_;
};

}  // namespace game
