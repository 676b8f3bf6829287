/*
 * Projects the anchor through the main camera and moves the UI element there, once at the start
 * and again in every late update.
 */
#include "round/FollowOnScreen.h"

#include "platform/ClassInfo.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

namespace game {

const platform::ClassInfo& FollowOnScreen::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<FollowOnScreen>("FollowOnScreen", &platform::Behaviour::StaticClass())
            .Field("anchor", &FollowOnScreen::anchor)
            .Field("lift", &FollowOnScreen::lift)
            .Build();
    return info;
}

void FollowOnScreen::OnStart() { place(); }

void FollowOnScreen::OnLateUpdate() { place(); }

void FollowOnScreen::place() {
    auto* rect = object().GetComponent<platform::UiRect>();
    auto* point = anchor.get();
    auto* camera = platform::Camera::main(engine());
    if (!rect || !point || !camera) return;
    platform::Canvas* canvas = rect->canvas();
    if (!canvas) return;
    const platform::Vec3 v = camera->WorldToViewportPoint(point->transform().position());
    const bool inFront = v.z > camera->nearClipPlane;
    // The canvas is touched only when the state changes. It is the element's whole canvas, so
    // anything else on it is hidden too.
    if (canvas->enabled() != inFront) canvas->setEnabled(inFront);
    // Viewport coordinates scale by the canvas size: (0.5, 0.5) on a 1920 by 1080 canvas becomes
    // (960, 540), then lift is added.
    if (inFront) rect->setCanvasPosition(platform::Vec2(v.x, v.y) * canvas->size() + lift);
}

}  // namespace game
