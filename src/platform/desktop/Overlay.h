#pragma once
// Something drawn over the 3D scene each frame (the UI canvas, the fps readout). Overlays
// draw in registration order after the scene, into a framebuffer of width x height pixels.
namespace platform {
class Engine;
}

namespace platform::desktop {

struct Overlay {
    virtual ~Overlay() = default;
    virtual void Draw(Engine& engine, int width, int height) = 0;
};

}  // namespace platform::desktop
