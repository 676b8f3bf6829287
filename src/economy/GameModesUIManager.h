#pragma once
// The mode panel on the home screen: Classical is always open; Time and VS open at their level
// numbers and show a lock and an unlock hint until then. The tick marks the selected mode.
#include "platform/Engine.h"

namespace game {

class UpgradeManager;

class GameModesUIManager : public platform::Behaviour {
    PLATFORM_CLASS(GameModesUIManager)
public:
    platform::Ref<platform::SceneObject> tickOne, lockOne, displayOne;        // Classical
    platform::Ref<platform::SceneObject> tickTwo, lockTwo, displayTwo;        // Time
    platform::Ref<platform::SceneObject> tickThree, lockThree, displayThree;  // VS
    int timeUnlock = 5;
    int versusUnlock = 10;
    platform::Ref<UpgradeManager> upgrade;
    platform::Ref<platform::SceneObject> Text1, Text2;      // unlock hints of Time and VS
    platform::Ref<platform::SceneObject> handOne, handTwo;  // pointing hands on Time and VS

    void OnEnable() override;

    void SetupPanel(int last);
    void EnableClassic(bool e);
    void EnableTime(bool e);
    void EnableVersus(bool e);
    void TickEnable(bool classic, bool time, bool vs);
    void ClassicButton();
    void TimeButton();
    void VersusButton();
    void ClassicSelect();
    void TimeSelect();
    void VersusSelect();
    // Opens the panel from a mode popup, closes the popup and points at the mode.
    void GuideToMode(platform::SceneObject* modePanel, int modeIndex);
    int GetCurrentLevel() const;

    int selected() const { return currentSelected; }

private:
    // One rule for "can VS be chosen", used both to draw the panel and to act on a press.
    bool timeOpen(int level) const { return level >= timeUnlock; }
    bool versusOpen(int level) const { return timeOpen(level) && level >= versusUnlock; }
    int currentSelected = 0;
};

}  // namespace game
