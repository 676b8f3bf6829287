#pragma once
// Something drawn over the 3D scene each frame (the UI canvas, the fps readout). Overlays
// draw in registration order after the scene, into a framebuffer of width x height pixels.
namespace platform {
class Engine;
}

namespace platform::desktop {

class ShaderWarmup;

struct Overlay {
    virtual ~Overlay() = default;
    virtual void Draw(Engine& engine, int width, int height) = 0;
    // Sets up its GL objects and hands the pipelines it draws with to the warm-up; called
    // once on the window's thread before the first frame.
    virtual void AddWarmups(ShaderWarmup& /*warmup*/) {}
};

}  // namespace platform::desktop
