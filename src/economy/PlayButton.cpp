/*
 * Shifts the play button sideways: x is replaced while y is read back from the rect.
 */
#include "economy/PlayButton.h"

#include "platform/ui/UiRect.h"

namespace game {

void MovePlayButton(platform::SceneObject* play, float x) {
    if (play)
        if (auto* rect = play->GetComponent<platform::UiRect>())
            rect->setAnchoredPosition(platform::Vec2(x, rect->anchoredPosition().y));
}

}  // namespace game
