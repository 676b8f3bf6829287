#pragma once
// Fades and switches off interaction for a whole UI subtree at once.
#include "platform/Component.h"

namespace platform {

class CanvasGroup : public Component {
    PLATFORM_CLASS(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

}  // namespace platform
