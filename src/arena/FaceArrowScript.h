#pragma once
// An arrow at the screen edge pointing at a rival slime that is off screen, with its name.
#include "platform/Engine.h"
#include "platform/Prefab.h"
#include "platform/ui/UiLayout.h"

namespace platform {
class RawImage;
}

namespace game {

class FaceArrowScript : public platform::Behaviour {
    PLATFORM_CLASS(FaceArrowScript)
public:
    // The arrow template; on start this slime's own copy is made from it into rendere.
    platform::Prefab arrowTemplate;
    platform::Ref<platform::RawImage> rendere;
    platform::Ref<platform::SceneObject> NameTextObj;
    // Room between the arrow and the screen edge, in reference units.
    float edgeMargin = 16;

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    void changeArrowColor(platform::Color c);
    void ActiveNameObj(bool enable);
    void PositionArrow();

private:
    void hide();
    void placeName(float a, const platform::UiLayout& arrow, platform::Vec2 canvasSize);
    platform::Ref<platform::SceneObject> enemy;
    bool stopRender = false;
    float nameGap_ = 0;
    bool playerSeen_ = false;  // a player's slime was in the round
};

}  // namespace game
