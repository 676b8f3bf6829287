/*
 * Copies the slider's normalized value into the fill's x scale and position, in the late update so
 * that value changes made in ordinary updates show in the same frame.
 */
#include "brawler/WorldBar.h"

#include "platform/ClassInfo.h"
#include "platform/ui/Slider.h"

namespace game {

const platform::ClassInfo& WorldBar::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<WorldBar>("WorldBar", &platform::Behaviour::StaticClass())
            .Field("slider", &WorldBar::slider)
            .Field("fill", &WorldBar::fill)
            .Build();
    return info;
}

void WorldBar::OnLateUpdate() {
    auto* s = slider.get();
    auto* f = fill.get();
    if (!s || !f) return;
    const float share = s->normalizedValue();
    auto& t = f->transform();
    platform::Vec3 scale = t.localScale();
    scale.x = std::max(1e-3f, width * share);
    t.setLocalScale(scale);
    platform::Vec3 at = t.localPosition();
    // The centre moves left by half the lost length, which holds the left edge still: width 1 at
    // share 0.25 gives centre -0.375 and left edge -0.5.
    at.x = -width * 0.5f * (1.f - share);
    t.setLocalPosition(at);
}

}  // namespace game
