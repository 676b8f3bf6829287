#pragma once
// Base of the UI parts the player can press: buttons, sliders, input fields.
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Signal.h"

namespace platform {

class Graphic;

class Selectable : public Component {
    PLATFORM_CLASS(Selectable)
public:
    bool interactable = true;
    // The graphic tinted when pressed or disabled; the Graphic on the same object if unset.
    Ref<Graphic> targetGraphic;

    // Pointer events, for behaviours that react to a press before its click (a button that
    // sinks while held) or to hovering. Down comes only while interactable; up always follows
    // a down, wherever the pointer is let go; enter and exit come in pairs.
    Signal<> onPointerDown;
    Signal<> onPointerUp;
    Signal<> onPointerEnter;
    Signal<> onPointerExit;

    // Interactable, shown, enabled, and not switched off by a CanvasGroup above.
    bool IsInteractable() const;
    Graphic* graphic() const;
};

}  // namespace platform
