#pragma once
// The floating "+N" over the player's slime after a swallow ("+0.12%" in the Time mode, the
// share of the level). It follows the slime on screen, rises and fades, and removes itself
// when its animation is over.
#include "platform/Engine.h"

namespace platform {
class Text;
}

namespace game {

class ShowPointsAdding : public platform::Behaviour {
    PLATFORM_CLASS(ShowPointsAdding)
public:
    int PointValue = 0;  // authored with the template; nothing reads it
    platform::Ref<platform::Text> PointText;
    // Offset from the slime, in slime sizes (a slime of scale 1 is one unit across); its x may
    // be drawn at random.
    platform::Vec3 Offset{0, 0, 0};
    platform::Ref<platform::SceneObject> playerTransform;
    float Xoffset = 0;

    // The label's animation: how far it rises on the canvas and how long it lives.
    float riseUnits = 0;
    float lifetime = 1.f;

    void ShowPoint(int Point);
    void ShowPercentage(float v);

    void OnUpdate() override;

    float age() const { return age_; }
    bool shown() const { return shown_; }

private:
    void show(std::string text);
    void place();

    float age_ = 0;
    bool shown_ = false;
};

}  // namespace game
