#pragma once
// A bar with a value between a minimum and a maximum. The fill child's anchors follow the
// value, so the fill stretches across the bar; the handle child, if any, rides its end.
#include "platform/Ref.h"
#include "platform/ui/Selectable.h"
#include "platform/Signal.h"

namespace platform {

class UiRect;

class Slider : public Selectable {
    PLATFORM_CLASS(Slider)
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;
    Signal<float> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    float value() const { return value_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    Direction direction() const { return direction_; }
    // Each setter keeps the value inside the range; a change of value calls onValueChanged.
    void setMinValue(float v);
    void setMaxValue(float v);
    void setValue(float v);
    void setWholeNumbers(bool on);
    void setDirection(Direction d);
    // The value as a share of the range, 0..1 (0 when the range is empty).
    float normalizedValue() const;
    void setNormalizedValue(float t);

    // Re-applies the value to the fill and handle anchors (after they were assigned).
    void UpdateVisuals();

private:
    void apply(float v, bool notify);

    float min_ = 0;
    float max_ = 1;
    float value_ = 0;
    bool wholeNumbers_ = false;
    Direction direction_ = Direction::LeftToRight;
};

}  // namespace platform
