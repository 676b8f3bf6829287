/*
 * Keeps a value inside a range and moves the fill and handle rectangles to match. The setters for
 * the value, its range and whole numbers pass through apply(), which clamps, rounds, stores,
 * updates the visuals and then notifies; setDirection only updates the visuals. UpdateVisuals()
 * works from normalizedValue(), so the rectangles follow the fraction, not the units.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/ClassInfo.h"
#include "platform/ui/UiRect.h"

namespace platform {

const ClassInfo& Slider::StaticClass() {
    static const ClassInfo info = ClassBuilder<Slider>("Slider", &Selectable::StaticClass())
                                      .Computed("minValue", [](const Slider& s) { return s.minValue(); })
                                      .Computed("maxValue", [](const Slider& s) { return s.maxValue(); })
                                      .Computed("value", [](const Slider& s) { return s.value(); })
                                      .Computed("normalizedValue", [](const Slider& s) { return s.normalizedValue(); })
                                      .Build();
    return info;
}

void Slider::setMinValue(float v) {
    if (std::isnan(v)) return;
    min_ = v;
    // Puts the value through the new range at once: with a maximum of 10 and a value of 3, raising
    // the minimum to 5 moves the value to 5 and notifies.
    apply(value_, true);
}

void Slider::setMaxValue(float v) {
    if (std::isnan(v)) return;
    max_ = v;
    apply(value_, true);
}

void Slider::setValue(float v) { apply(v, true); }

void Slider::setWholeNumbers(bool on) {
    wholeNumbers_ = on;
    apply(value_, true);
}

void Slider::setDirection(Direction d) {
    direction_ = d;
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    const float range = max_ - min_;
    // An empty range would divide by zero, so it reads as 0. A reversed range still works: min 10,
    // max 0, value 7 gives -3 / -10 = 0.3.
    if (std::abs(range) < 1e-6f) return 0;
    return std::clamp((value_ - min_) / range, 0.f, 1.f);
}

void Slider::setNormalizedValue(float t) {
    if (std::isnan(t)) return;
    apply(min_ + (max_ - min_) * std::clamp(t, 0.f, 1.f), true);
}

void Slider::apply(float v, bool notify) {
    // NaN would pass through std::clamp and never equal value_, so it is replaced first.
    if (std::isnan(v)) v = min_;
    // The range may be authored reversed (max below min); clamp to it either way.
    const float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = std::round(v);
    const bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    // Value and visuals are settled before listeners run, so a listener that sets the same value
    // again finds no change and does not loop.
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
    const float t = normalizedValue();
    const bool horizontal = direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft;
    const bool reversed = direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom;
    const int axis = horizontal ? 0 : 1;
    if (UiRect* fill = fillRect.get()) {
        // Both anchors are reset first, so a new direction leaves nothing behind on the other
        // axis. At t = 0.3 a reversed fill spans 0.7 to 1.
        fill->anchorMin = {0, 0};
        fill->anchorMax = {1, 1};
        if (reversed)
            fill->anchorMin[axis] = 1 - t;
        else
            fill->anchorMax[axis] = t;
    }
    if (UiRect* handle = handleRect.get()) {
        handle->anchorMin = {0, 0};
        handle->anchorMax = {1, 1};
        handle->anchorMin[axis] = handle->anchorMax[axis] = reversed ? 1 - t : t;
    }
}

}  // namespace platform
