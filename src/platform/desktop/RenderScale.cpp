#include "platform/desktop/RenderScale.h"

#include <algorithm>
#include <cmath>

namespace platform::desktop {

namespace {

// Over budget by more than this, the scale comes down; it goes up only when the frame, grown
// by the extra pixels, would still leave this much of the budget free. The gap between the
// two keeps it from swinging between neighbouring steps.
constexpr double kOverBudget = 1.05;
constexpr double kRoomToGrow = 0.85;
// Coming down, it aims this far under budget.
constexpr double kAim = 0.9;
// A step down is kept only if the frame got at least this much shorter.
constexpr double kWorthIt = 0.92;

float Sane(float v, float fallback) { return std::isfinite(v) && v > 0.f ? std::min(v, 1.f) : fallback; }

}  // namespace

RenderScaleController::RenderScaleController(RenderScaleLimits limits, int pixelsTall) : limits_(limits) {
    limits_.max = Sane(limits_.max, 1.f);
    limits_.min = Sane(limits_.min, limits_.max);
    if (pixelsTall > 0 && limits_.minHeight > 0)
        limits_.min = std::max(limits_.min, static_cast<float>(limits_.minHeight) / static_cast<float>(pixelsTall));
    limits_.min = std::min(limits_.min, limits_.max);
    if (!(std::isfinite(limits_.targetFps) && limits_.targetFps > 0.f)) limits_.targetFps = 60.f;
    scale_ = limits_.max;
    window_.reserve(kWindowFrames);
}

void RenderScaleController::AddFrame(double seconds) {
    if (limits_.min >= limits_.max || !std::isfinite(seconds) || seconds <= 0) return;
    window_.push_back(seconds);
    if (window_.size() < static_cast<std::size_t>(kWindowFrames)) return;
    auto middle = window_.begin() + static_cast<std::ptrdiff_t>(window_.size() / 2);
    std::nth_element(window_.begin(), middle, window_.end());
    const double median = *middle;
    window_.clear();
    if (settling_) {
        settling_ = false;
        return;
    }

    const double budget = 1.0 / limits_.targetFps;
    if (judging_) {
        judging_ = false;
        // Drawing fewer pixels costs the copy and the stretch; if it saved less than that, the
        // time goes elsewhere (the game, a busy machine) and the sharper picture comes back.
        if (median > beforeMedian_ * kWorthIt) {
            scale_ = before_;
            settling_ = true;
            hold_ = kHoldWindows;
            return;
        }
    }
    if (hold_ > 0) --hold_;
    float next = scale_;
    if (median > budget * kOverBudget && hold_ == 0) {
        // Most of such a frame is filling pixels, which grows with the area: shrink both axes
        // by the square root of what has to go, and by at least one step.
        const double wanted = scale_ * std::sqrt(budget * kAim / median);
        next = std::min(static_cast<float>(wanted), scale_ - kStep);
        next = std::floor(next / kStep + 1e-3f) * kStep;
    } else if (scale_ < limits_.max) {
        const float candidate = std::min(limits_.max, scale_ + kStep);
        const double grown = median * (candidate / scale_) * (candidate / scale_);
        if (grown < budget * kRoomToGrow) next = candidate;
    }
    next = std::clamp(next, limits_.min, limits_.max);
    if (std::abs(next - scale_) > 1e-4f) {
        if (next < scale_) {
            before_ = scale_;
            beforeMedian_ = median;
            judging_ = true;
        }
        scale_ = next;
        settling_ = true;
    }
}

}  // namespace platform::desktop
