#pragma once
// Base of the UI parts the player can press: buttons, sliders, input fields.
#include "platform/Component.h"
#include "platform/Ref.h"

namespace platform {

class Graphic;

class Selectable : public Component {
    PLATFORM_CLASS(Selectable)
public:
    bool interactable = true;
    // The graphic tinted when pressed or disabled; the Graphic on the same object if unset.
    Ref<Graphic> targetGraphic;

    // Interactable, shown, enabled, and not switched off by a CanvasGroup above.
    bool IsInteractable() const;
    Graphic* graphic() const;
};

}  // namespace platform
