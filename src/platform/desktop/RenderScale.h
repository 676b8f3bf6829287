#pragma once
// How finely the 3D world is drawn: a fraction of the window's pixels on each axis. The world
// goes into an offscreen picture of that size and is stretched over the window; the UI is
// always drawn at the window's own resolution on top, so text and panels stay sharp.
//
// RenderScaleController picks the fraction from measured frame times: the full limit while the
// frames keep their budget, lower when they do not, back up when there is room again. It looks
// at the median of a short window of frames, so one slow frame (a scene loading, a swallow
// spike) does not cost the whole picture its sharpness.
#include <vector>

namespace platform::desktop {

struct RenderScaleLimits {
    float min = 1.f;         // the coarsest the world may be drawn
    float max = 1.f;         // the finest; 1 is one world pixel per window pixel
    float targetFps = 60.f;  // the frame rate the scale defends
    int minHeight = 0;       // never fewer world pixels tall than this, whatever min says
};

class RenderScaleController {
public:
    // Scales move in steps of this much, so the offscreen picture is not rebuilt every window.
    static constexpr float kStep = 0.05f;
    // Frames judged together before the scale may move.
    static constexpr int kWindowFrames = 30;
    // After a step down that bought nothing (the frame is not spent filling pixels), the scale
    // goes back and stays there for this many windows.
    static constexpr int kHoldWindows = 20;

    // Starts at the finest scale the limits allow for a window pixelsTall high. Limits out of
    // order or out of (0, 1] are brought into it; a fixed scale is min == max.
    explicit RenderScaleController(RenderScaleLimits limits = {}, int pixelsTall = 0);

    // One frame's wall time, start to start, in seconds.
    void AddFrame(double seconds);
    float scale() const { return scale_; }
    const RenderScaleLimits& limits() const { return limits_; }

private:
    RenderScaleLimits limits_;
    float scale_ = 1.f;
    std::vector<double> window_;
    // The first window after a change is left out: it pays for the change. So is the very
    // first, which pays for the start (shaders compiled on first use, a scene loading).
    bool settling_ = true;
    float before_ = 0;  // the scale before the last step down, and its median frame
    double beforeMedian_ = 0;
    bool judging_ = false;  // the window after settling shows what the last step down bought
    int hold_ = 0;          // windows left before it may step down again
};

}  // namespace platform::desktop
