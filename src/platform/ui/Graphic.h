#pragma once
// Base of the UI parts that draw: images, raw images and text labels.
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Graphic : public Component {
    PLATFORM_CLASS(Graphic)
public:
    Color color = Color::White();
    // Whether pointer presses stop at this graphic (and so never reach the joystick).
    bool raycastTarget = true;

    // Opacity from the colour and every CanvasGroup above, 0..1.
    float visibleAlpha() const;
};

// Product of the alphas of the CanvasGroups on the object and its ancestors.
float GroupAlpha(const class SceneObject& object);
// False when a CanvasGroup on the object or above turns interaction off.
bool GroupInteractable(const class SceneObject& object);
bool GroupBlocksRaycasts(const class SceneObject& object);

}  // namespace platform
