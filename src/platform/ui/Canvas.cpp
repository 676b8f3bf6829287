#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/StaticReset.h"

namespace platform {

namespace {
Vec2 gScreenSize{1080, 1920};
StaticReset resetScreen([] { gScreenSize = Vec2(1080, 1920); });
}  // namespace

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

Vec2 Canvas::screenSize() { return gScreenSize; }

void Canvas::SetScreenSize(Vec2 pixels) {
    gScreenSize = Vec2(std::max(pixels.x, 1.f), std::max(pixels.y, 1.f));
}

float Canvas::scaleFactor() const {
    const Vec2 ref(std::max(referenceResolution.x, 1.f), std::max(referenceResolution.y, 1.f));
    const float sx = gScreenSize.x / ref.x;
    const float sy = gScreenSize.y / ref.y;
    if (scaleMode == ScaleMode::Expand) return std::min(sx, sy);
    // Blend in log space so that match 0.5 treats halving and doubling alike.
    const float m = std::clamp(match, 0.f, 1.f);
    return std::exp2(std::log2(sx) * (1 - m) + std::log2(sy) * m);
}

Vec2 Canvas::size() const { return gScreenSize / scaleFactor(); }

Vec2 Canvas::ScreenToCanvas(Vec2 pixel) const {
    const float s = scaleFactor();
    return Vec2(pixel.x / s, (gScreenSize.y - pixel.y) / s);
}

Vec2 Canvas::CanvasToScreen(Vec2 canvasPoint) const {
    const float s = scaleFactor();
    return Vec2(canvasPoint.x * s, gScreenSize.y - canvasPoint.y * s);
}

}  // namespace platform
