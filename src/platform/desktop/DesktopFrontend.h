#pragma once
// The whole desktop front-end behind one small interface: the window and its main loop, the
// input back-end, the UI renderer, SDL_mixer sound, controller rumble and the advert card.
// The executable composes the game with it without seeing SDL or OpenGL.
#include <functional>
#include <memory>
#include <string>

#include "platform/desktop/RenderScale.h"

namespace platform {
class Engine;
}

namespace platform::desktop {

struct FrontendOptions {
    int width = 540, height = 960;
    bool showFps = false;
    int screenshotAfterFrames = -1;  // save screenshotPath after this many frames, then exit
    std::string screenshotPath;
    std::string title;              // the window's caption
    std::string soundFolder;        // where the generated clips are
    float fixedFrameSeconds = 0.f;  // above 0: every frame advances the game by this much
    bool inspector = false;         // F1 opens the development inspector
    bool inspectorOpen = false;     // open it at once, with this object (a scene path) selected
    std::string inspectorSelect;
    RenderScaleLimits renderScale;  // how finely the world is drawn against the window
};

class DesktopFrontend {
public:
    // Opens the window and provides the desktop devices to the engine; null with a message
    // when no window can be opened (no display, no OpenGL 3.3).
    static std::unique_ptr<DesktopFrontend> Create(Engine& engine, const FrontendOptions& options, std::string* error);
    virtual ~DesktopFrontend() = default;

    // Runs frames until the window closes or beforeFrame returns false; may be called again.
    virtual int Run(std::function<bool()> beforeFrame) = 0;
    // The same loop driven from outside, one frame per call (a browser runs the frames):
    // BeginRun, then Frame until it returns false, then EndRun for the exit code.
    virtual bool BeginRun() = 0;
    virtual bool Frame(const std::function<bool()>& beforeFrame) = 0;
    virtual int EndRun() = 0;
    virtual bool Screenshot(const std::string& path) = 0;
};

}  // namespace platform::desktop
