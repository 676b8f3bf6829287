#pragma once
// The desktop main loop: window events to the input back-end, one engine frame with the real
// frame time, the scene, the overlays, the fps readout, and the swap.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/EventSink.h"
#include "platform/desktop/FontLibrary.h"
#include "platform/desktop/Overlay.h"
#include "platform/desktop/RenderScale.h"
#include "platform/desktop/ShaderWarmup.h"
#include "platform/desktop/Window.h"
#include "platform/desktop/WorldTarget.h"

namespace platform {
class Engine;
}

namespace platform::desktop {

class SceneRenderer;
class FpsOverlay;
class InspectorOverlay;

struct DesktopOptions {
    int width = 540, height = 960;
    bool showFps = false;            // readout in the window, and the average on stdout
    int screenshotAfterFrames = -1;  // after this many frames, save screenshotPath and exit 0
    std::string screenshotPath;
    bool vsync = true;
    std::string title;
    double fpsReportSeconds = 2.0;  // how often the average goes to stdout
    // Above 0, every frame advances the game by exactly this much, whatever the display's pace
    // (scripted runs and tests want the same game time for the same frames).
    float fixedFrameSeconds = 0.f;
    // The development inspector: F1 opens it. inspectorOpen opens it at once, with the object
    // at inspectorSelect (a scene path) selected as soon as it exists.
    bool inspector = false;
    bool inspectorOpen = false;
    std::string inspectorSelect;
    // How finely the world is drawn against the window (the UI is always sharp). Between min
    // and max it follows the frame times of free-running play; scripted runs and screenshots
    // after a number of frames draw at max, so the same run gives the same picture.
    RenderScaleLimits renderScale;
};

class DesktopApp {
public:
    DesktopApp(Engine& engine, DesktopOptions options);
    ~DesktopApp();
    DesktopApp(const DesktopApp&) = delete;
    DesktopApp& operator=(const DesktopApp&) = delete;

    // Opens the window and sets up drawing. False with a message on failure.
    bool Open(std::string* error);
    // Runs until the window closes, Escape is pressed, RequestQuit is called or beforeFrame
    // returns false. Returns the process exit code.
    int Run(std::function<bool()> beforeFrame = {});
    // Run in steps, for a loop someone else drives (a browser's animation frames): BeginRun
    // once, then Frame per frame until it returns false, then EndRun for the exit code.
    bool BeginRun();
    bool Frame(const std::function<bool()>& beforeFrame);
    int EndRun();
    // Draws the current scene and saves it as a PNG.
    bool Screenshot(const std::string& path);
    void RequestQuit() { quit_ = true; }

    void AddEventSink(EventSink* sink);
    void AddOverlay(Overlay* overlay);
    // Once the overlays are added: starts building the pipelines of the first frames on helper
    // threads while the caller loads its scene; the first frame waits for them.
    void WarmUpShaders();

    Window& window() { return window_; }
    SceneRenderer& renderer() { return *renderer_; }
    // Average frames per second over the last report period (0 before the first).
    double averageFps() const { return averageFps_; }
    float renderScale() const { return scale_.scale(); }
    std::uint64_t framesDrawn() const { return frames_; }

private:
    void pollEvents();
    void drawFrame();
    void report(double elapsed);
    double secondsSince(std::uint64_t from) const;

    // The running loop's clock and its averages since the last report.
    struct RunClock {
        std::uint64_t last = 0, reportStart = 0, reportFrames = 0;
        double engineSeconds = 0, drawSeconds = 0, swapSeconds = 0;
    };

    Engine& engine_;
    DesktopOptions options_;
    // Declared first so that it stops last: after the window's text users close their fonts.
    FontLibrary fonts_;
    Window window_;
    std::unique_ptr<SceneRenderer> renderer_;
    WorldTarget world_;
    RenderScaleController scale_;
    bool adaptiveScale_ = false;
    // Before the GL objects below, so that its helpers stop before those go.
    ShaderWarmup warmup_;
    int warmupHelpers_ = 0;
    std::unique_ptr<FpsOverlay> fps_;
    std::unique_ptr<InspectorOverlay> inspector_;
    std::string pendingSelect_;
    double lastDrawSeconds_ = 0;
    std::vector<EventSink*> sinks_;
    std::vector<Overlay*> overlays_;
    bool quit_ = false;
    RunClock clock_;
    int exitCode_ = 0;
    double averageFps_ = 0;
    std::uint64_t frames_ = 0;
};

}  // namespace platform::desktop
