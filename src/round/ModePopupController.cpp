/*
 * Presents one of two game modes in a popup and leads the player to it. SetMode shows the object
 * and stores the index; a later TryNowButton reads that stored index to choose the destination and
 * the design event. OnUpdate meanwhile keeps the award image turning.
 */
#include "round/ModePopupController.h"

#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "round/GameModesUIManager.h"
#include "services/DesignEvents.h"

namespace game {

const platform::ClassInfo& ModePopupController::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<ModePopupController>("ModePopupController", &platform::Behaviour::StaticClass())
            .Field("awardRotationSpeed", &ModePopupController::awardRotationSpeed)
            .Field("modeIndex", &ModePopupController::modeIndex)
            .Method("TryNowButton", &ModePopupController::TryNowButton)
            .Build();
    return info;
}

void ModePopupController::OnUpdate() {
    if (auto* glow = awardImage.get()) {
        auto& t = glow->transform();
        // Scaling by the frame time makes the speed degrees per second: at 90, a frame of 1/60
        // second turns the image by 1.5 degrees.
        const float step = awardRotationSpeed * engine().time().deltaTime;
        t.setLocalRotation(t.localRotation() * platform::EulerDegrees(platform::Vec3(0, 0, step)));
    }
}

void ModePopupController::SetMode(int index) {
    object().SetActive(true);
    modeIndex = index;
    auto* picture = displayImg.get();
    auto* label = modeText.get();
    // Only 1 selects the time look; 0, negatives and larger values get the VS look. TryNowButton
    // splits the same way, so the two tests must change together.
    if (index == 1) {
        if (picture) picture->sprite = timeDisplay, picture->color = timeColor;
        if (label) label->text = timeName;
    } else {
        if (picture) picture->sprite = vsDisplay, picture->color = vsColor;
        if (label) label->text = vsName;
    }
}

void ModePopupController::TryNowButton() {
    auto* panel = modePanel.get();
    if (modeIndex == 1) {
        if (panel) panel->GuideToMode(&object(), 1);
        DesignEvent(engine(), "TryNow_Time");
    } else {
        // The destination is fixed at 2 here, so a modeIndex of 0 still guides to mode 2.
        if (panel) panel->GuideToMode(&object(), 2);
        DesignEvent(engine(), "TryNow_VS");
    }
}

}  // namespace game
