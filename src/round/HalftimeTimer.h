#pragma once
// The five-second countdown before the halftime offer: it counts 5 to 0 on screen, then
// opens the offer's panel and hides itself.
#include "platform/Engine.h"

namespace platform {
class Text;
}

namespace game {

class HalftimeTimer : public platform::Behaviour {
    PLATFORM_CLASS(HalftimeTimer)
public:
    static constexpr int kCountFrom = 5;

    platform::Ref<platform::Text> timerTxt;
    platform::Ref<platform::SceneObject> halftimePanel;

    void OnStart() override;

private:
    platform::Sequence countDown();
};

}  // namespace game
