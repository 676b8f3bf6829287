#pragma once
// The floating "+N" over the player's slime after a swallow ("+0.12%" in the Time mode, the
// share of the level). It starts just above the slime's name tag, follows the slime on screen,
// rises and fades, and removes itself when its animation is over. A PointsColumn on the labels'
// parent stacks the ones alive at once so that they never cover each other or the HUD.
#include <vector>

#include "platform/Engine.h"
#include "platform/ui/UiLayout.h"

namespace platform {
class Text;
class WorldText;
}  // namespace platform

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
    // Half the height of the label's text on the canvas, in reference units.
    float halfHeight() const;
    bool shown() const { return shown_; }

private:
    void show(std::string text);
    void place();

    platform::Ref<platform::WorldText> tag_;  // the slime's name tag the label rises from
    float age_ = 0;
    bool shown_ = false;
};

// Lays out the floating labels under its object as a column: the newest at the bottom where it
// starts, each older one above it, never on another; a label that the column would push onto a
// HUD panel or off the top of the screen goes early.
class PointsColumn : public platform::Behaviour {
    PLATFORM_CLASS(PointsColumn)
public:
    float gap = 6;          // between two labels, and below a panel
    float safeMargin = 16;  // from the canvas's top
    std::vector<platform::Ref<platform::SceneObject>> keepClear;

    void OnLateUpdate() override;

private:
    std::vector<ShowPointsAdding*> labels_;
    std::vector<platform::UiBox> panels_;
};

}  // namespace game
