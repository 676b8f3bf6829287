/*
 * Registers Image's fields and decides which points of a partly filled image are covered.
 * setFillAmount keeps the amount within 0..1. FillCovers turns that amount into a cut along one
 * axis or an angle around the centre.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/ClassInfo.h"

namespace platform {

const ClassInfo& Image::StaticClass() {
    static const ClassInfo info = ClassBuilder<Image>("Image", &Graphic::StaticClass())
                                      .Field("sprite", &Image::sprite)
                                      .Field("type", &Image::type)
                                      .Field("fillMethod", &Image::fillMethod)
                                      .Field("fillOrigin", &Image::fillOrigin)
                                      .Field("fillClockwise", &Image::fillClockwise)
                                      .Computed("fillAmount", [](const Image& i) { return i.fillAmount(); })
                                      .Build();
    return info;
}

// NaN gets its own test because std::clamp would let it through.
void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f); }

bool Image::FillCovers(Vec2 uv) const {
    if (type != Type::Filled) return true;
    const float f = fillAmount_;
    if (f >= 1) return true;
    if (f <= 0) return false;
    switch (fillMethod) {
        // From origin 1 the covered part is the far end: at f = 0.3 that is uv.x from 0.7 to 1.
        case FillMethod::Horizontal: return fillOrigin == 1 ? uv.x >= 1 - f : uv.x <= f;
        case FillMethod::Vertical: return fillOrigin == 1 ? uv.y >= 1 - f : uv.y <= f;
        case FillMethod::Radial360: {
            // Angle of the point measured from the origin direction, in the fill's turning sense.
            const Vec2 d = uv - Vec2(0.5f, 0.5f);
            // The centre has no angle, so it counts as covered for any amount above 0.
            if (d.x == 0 && d.y == 0) return true;
            static constexpr float kStart[4] = {-std::numbers::pi_v<float> / 2, 0, std::numbers::pi_v<float> / 2,
                                                std::numbers::pi_v<float>};
            float a = std::atan2(d.y, d.x) - kStart[std::clamp(fillOrigin, 0, 3)];
            // With y up, atan2 grows anticlockwise, so a clockwise fill negates it. From the top
            // at f = 0.5, the middle of the left edge gives pi - pi/2, negated -pi/2, wrapped
            // 3pi/2, which is beyond pi: not covered.
            if (fillClockwise) a = -a;
            const float turn = 2 * std::numbers::pi_v<float>;
            a = std::fmod(a, turn);
            if (a < 0) a += turn;
            return a <= f * turn;
        }
    }
    return true;
}

}  // namespace platform
