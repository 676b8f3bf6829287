#pragma once
// Root of a UI tree, drawn over the 3D scene.
//
// The game authors every position and size in reference units of a 1080 x 1920 portrait
// canvas. The canvas is scaled to the window: in Expand mode (the default) the whole
// reference area always stays visible and the spare room goes to the longer side; in
// MatchWidthOrHeight mode, match 0 keeps the reference width and 1 the reference height.
#include "platform/ActiveList.h"
#include "platform/Component.h"
#include "platform/Math.h"

namespace platform {

class Canvas : public Component {
    PLATFORM_CLASS(Canvas)
public:
    enum class ScaleMode { Expand, MatchWidthOrHeight };

    Canvas() = default;
    // A canvas on no object, used only for its mapping onto a screen of that size (an
    // engine's screenSize()), so a front-end can map points without a canvas in the scene.
    explicit Canvas(Vec2 screen) : detachedScreen_(screen) {}

    // Canvases draw in ascending order; a higher order is on top and is hit first.
    int sortOrder = 0;
    Vec2 referenceResolution{1080, 1920};
    ScaleMode scaleMode = ScaleMode::Expand;
    float match = 0.5f;

    // Pixels per reference unit for the current screen.
    float scaleFactor() const;
    // Size of the canvas in reference units (at least the reference size in Expand mode).
    Vec2 size() const;

    // Window pixels (origin top-left, y down) to canvas space (origin bottom-left, y up).
    Vec2 ScreenToCanvas(Vec2 pixel) const;
    Vec2 CanvasToScreen(Vec2 canvasPoint) const;

    // The window size, shared by every canvas: the engine's screen size. Headless runs keep
    // the reference size, so there one pixel is one reference unit.
    Vec2 screenSize() const;

    ~Canvas() override;

protected:
    void onActiveChanged(bool activeAndEnabled) override;

private:
    template <class>
    friend class ActiveList;
    std::size_t activeSlot_ = ActiveList<Canvas>::npos;
    Vec2 detachedScreen_{0, 0};  // the screen of a mapping-only canvas; zero: none given
};

}  // namespace platform
