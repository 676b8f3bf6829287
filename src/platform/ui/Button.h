#pragma once
// A pressable UI element. Click listeners run only while the button is interactable and shown.
#include "platform/ui/Selectable.h"
#include "platform/Signal.h"

namespace platform {

class Button : public Selectable {
    PLATFORM_CLASS(Button)
public:
    Signal<> onClick;

    // Runs the click listeners. Does nothing, and returns false, when the button is not
    // interactable, hidden, disabled, or under a non-interactable CanvasGroup.
    bool Click();
};

}  // namespace platform
