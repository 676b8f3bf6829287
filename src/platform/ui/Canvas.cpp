/*
 * Works out how many pixels one reference unit takes and uses that to convert points between the
 * window and the canvas. Everything is derived from screenSize on each call and nothing is cached,
 * so a new window size takes effect at once. Active canvases also keep themselves registered in a
 * list.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/ClassInfo.h"
#include "platform/Engine.h"

namespace platform {

const ClassInfo& Canvas::StaticClass() {
    static const ClassInfo info = ClassBuilder<Canvas>("Canvas", &Component::StaticClass())
                                      .Field("sortOrder", &Canvas::sortOrder)
                                      .Field("referenceResolution", &Canvas::referenceResolution)
                                      .Field("match", &Canvas::match)
                                      .Computed("size", [](const Canvas& c) { return c.size(); })
                                      .Computed("scaleFactor", [](const Canvas& c) { return c.scaleFactor(); })
                                      .Build();
    return info;
}

Canvas::~Canvas() {
    // npos means in no list, as with a canvas made only for its mapping.
    if (activeSlot_ != ActiveList<Canvas>::npos) ActiveListOf(*this).Remove(this, activeSlot_);
}

void Canvas::onActiveChanged(bool activeAndEnabled) {
    if (activeAndEnabled)
        ActiveListOf(*this).Add(this, activeSlot_);
    else
        ActiveListOf(*this).Remove(this, activeSlot_);
}

Vec2 Canvas::screenSize() const {
    // A canvas that is only used for its screen mapping sits on no object: it maps onto the
    // screen it was given, or else the 1080 x 1920 reference screen.
    if (isAttached()) return object().engine().screenSize();
    if (detachedScreen_.x > 0 && detachedScreen_.y > 0) return detachedScreen_;
    return Vec2(1080, 1920);
}

float Canvas::scaleFactor() const {
    // At least 1 on each axis, so that the divisions below never meet a zero.
    const Vec2 ref(std::max(referenceResolution.x, 1.f), std::max(referenceResolution.y, 1.f));
    const Vec2 screen = screenSize();
    const float sx = screen.x / ref.x;
    const float sy = screen.y / ref.y;
    // A 1440 x 1920 window gives min(1.33, 1) = 1, so the canvas is 1440 units wide and the spare
    // room is at the sides.
    if (scaleMode == ScaleMode::Expand) return std::min(sx, sy);
    // Blend in log space so that match 0.5 treats halving and doubling alike.
    const float m = std::clamp(match, 0.f, 1.f);
    // With sx 2, sy 0.5 and match 0.5 the logs 1 and -1 cancel and the scale is 1; a plain average
    // would give 1.25.
    return std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
}

Vec2 Canvas::size() const { return screenSize() / scaleFactor(); }

Vec2 Canvas::ScreenToCanvas(Vec2 pixel) const {
    const float s = scaleFactor();
    // Flipped in pixels, then scaled: at scale 2 on a 3840 high screen, pixel y 3640 becomes (3840
    // - 3640) / 2 = 100.
    return Vec2(pixel.x / s, (screenSize().y - pixel.y) / s);
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const {
    const float s = scaleFactor();
    return Vec2(canvasPoint.x * s, screenSize().y - canvasPoint.y * s);
}

}  // namespace platform
