/*
 * Drives the game in a window: each frame hands events to the sinks, advances the engine, draws
 * the world and the overlays on top, then swaps. Open must succeed before a run starts, and
 * WarmUpShaders belongs between adding the overlays and the first frame. Run is a plain loop over
 * BeginRun, Frame and EndRun, so an outside driver gets the same behaviour. The frame's timings
 * feed both the adaptive world scale and the periodic report.
 */
#include "platform/desktop/DesktopApp.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

#include <SDL.h>
#include <fmt/format.h>

#include "platform/DataFolder.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/desktop/FpsOverlay.h"
#include "platform/desktop/Gl.h"
#include "platform/desktop/GlTarget.h"
#include "platform/desktop/InspectorOverlay.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/desktop/Screenshot.h"
#include "platform/render/Camera.h"

namespace platform::desktop {

namespace {
// Set while the program starts, before main: how long the first frame took to reach the screen.
const std::chrono::steady_clock::time_point kLaunched = std::chrono::steady_clock::now();
}  // namespace

DesktopApp::DesktopApp(Engine& engine, DesktopOptions options)
    : engine_(engine), options_(std::move(options)), renderer_(std::make_unique<SceneRenderer>()) {}

DesktopApp::~DesktopApp() {
    // The warm-up ends first, while the programs and the context it works with still exist.
    warmup_.Finish(false);
    // GL objects go before the context does.
    fps_.reset();
    inspector_.reset();
    renderer_.reset();
    world_.Release();
    window_.Close();
}

// The window comes first because the renderer and the world target need its GL context. A failure
// in those three ends Open, while a missing font, fps readout or inspector is only logged and the
// run goes on without it.
bool DesktopApp::Open(std::string* error) {
    WindowOptions w;
    w.title = options_.title;
    w.width = options_.width;
    w.height = options_.height;
    w.vsync = options_.vsync;
    if (!window_.Open(w, error)) return false;
    if (!renderer_->Init(error)) return false;
    if (!world_.Init(error)) return false;
    RenderScaleLimits limits = options_.renderScale;
    // A run that must give the same picture every time draws at one scale.
    adaptiveScale_ = options_.fixedFrameSeconds <= 0 && options_.screenshotAfterFrames < 0;
    // With min equal to max the controller has a single scale to choose from.
    if (!adaptiveScale_) limits.min = limits.max;
    scale_ = RenderScaleController(limits, window_.drawableHeight());
    if (!fonts_.ready()) log::Line(fmt::format("text unavailable: {}", fonts_.error()));
    if (options_.showFps) {
        fps_ = std::make_unique<FpsOverlay>();
        std::string fontError;
        if (!fps_->Init(&fontError)) {
            log::Line(fmt::format("fps readout unavailable: {}", fontError));
            fps_.reset();
        }
    }
    if (options_.inspector) {
        inspector_ = std::make_unique<InspectorOverlay>(engine_);
        std::string inspectorError;
        if (!inspector_->Init(&inspectorError)) {
            log::Line(fmt::format("inspector unavailable: {}", inspectorError));
            inspector_.reset();
        } else {
            inspector_->SetOpen(options_.inspectorOpen);
            // The object may not exist yet, so the path is kept and drawFrame tries it again each
            // frame.
            pendingSelect_ = options_.inspectorSelect;
        }
    }
    engine_.setScreenSize(Vec2(window_.width(), window_.height()));
    return true;
}

void DesktopApp::AddEventSink(EventSink* sink) {
    // Null and repeated sinks are ignored, so one sink never gets the same event twice. The
    // pointer is not owned: the sink must stay alive for as long as frames run.
    if (sink && std::find(sinks_.begin(), sinks_.end(), sink) == sinks_.end()) sinks_.push_back(sink);
}

void DesktopApp::AddOverlay(Overlay* overlay) {
    if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
        overlays_.push_back(overlay);
}

namespace {

// What decides whether the driver's shader cache may already hold our pipelines: the driver,
// and this build of the program (its shaders are compiled into it).
std::string ShaderCacheKey() {
    auto text = [](GLenum name) {
        const auto* value = reinterpret_cast<const char*>(glGetString(name));
        return std::string(value ? value : "");
    };
    std::string key = text(GL_VENDOR) + "\n" + text(GL_RENDERER) + "\n" + text(GL_VERSION);
    // The stamp of the executable changes the key for a new build, even when the driver is the
    // same.
    return key + "\n" + FileStamp(ExecutablePath());
}

}  // namespace

void DesktopApp::WarmUpShaders() {
    // Compiling needs the window's context, and a warm-up still under way must not be filled a
    // second time.
    if (!window_.isOpen() || warmup_.pending()) return;
    renderer_->AddWarmups(warmup_);
    world_.AddWarmups(warmup_);
    for (Overlay* overlay : overlays_) overlay->AddWarmups(warmup_);
    // Every program is linked now. The compiler's own tables (its built-in functions) are
    // only needed to compile more; the driver builds them again if anything ever does.
    if (gl_target::CanReleaseShaderCompiler()) glReleaseShaderCompiler();
    warmup_.RememberIn(UserCacheFile("shader-warmup"), ShaderCacheKey());
    // Without helpers, or when a launch before this one warmed up already, the first frame
    // compiles what it draws, as it always could.
    warmupHelpers_ = warmup_.Remembered() ? 0 : warmup_.Start(window_.handle(), ShaderWarmup::HelpersForThisMachine());
    if (warmupHelpers_ == 0) warmup_.Finish(false);
}

void DesktopApp::pollEvents() {
    for (EventSink* sink : sinks_) sink->BeginFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) quit_ = true;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        // Quit is checked above, so the inspector cannot swallow a request to close. A key it
        // takes never reaches the sinks, and so does not steer the game.
        if (inspector_ && inspector_->HandleKey(event)) continue;  // the inspector's own keys
        const int w = window_.width(), h = window_.height();
        for (EventSink* sink : sinks_) sink->HandleEvent(event, w, h);
    }
}

void DesktopApp::drawFrame() {
    // Helpers may still be building shaders when the first frame arrives; drawing waits for them
    // here.
    warmup_.Finish();
    const int w = window_.drawableWidth(), h = window_.drawableHeight();
    const Uint64 start = SDL_GetPerformanceCounter();
    const float scale = scale_.scale();
    // A 1080 by 1920 drawable at scale 0.75 gives a world of 810 by 1440. The lower bound of 1
    // keeps the target's size valid when the drawable shrinks to nothing.
    const int worldW = std::max(1, static_cast<int>(std::lround(w * scale)));
    const int worldH = std::max(1, static_cast<int>(std::lround(h * scale)));
    if (worldW < w || worldH < h) {
        world_.Begin(worldW, worldH);
        // The last argument is the scale really used after rounding, here 1440 / 1920 = 0.75.
        renderer_->Render(engine_, worldW, worldH, static_cast<float>(worldH) / static_cast<float>(std::max(h, 1)));
        world_.Stretch(worldW, worldH, w, h);
    } else {
        // At full scale the world goes straight to the window, so the offscreen target is given up
        // until the scale drops again.
        world_.Release();
        renderer_->Render(engine_, w, h);
    }
    // Overlays are drawn after the stretch and at the drawable's full size, which keeps the UI
    // sharp at any world scale.
    for (Overlay* overlay : overlays_) overlay->Draw(engine_, w, h);
    if (fps_) fps_->Draw(engine_, w, h);
    // Taken before the inspector draws, so the time it shows leaves out its own cost.
    lastDrawSeconds_ =
        static_cast<double>(SDL_GetPerformanceCounter() - start) / static_cast<double>(SDL_GetPerformanceFrequency());
    if (inspector_) {
        // The path is cleared only once the selection succeeds; after that the user's own
        // selection is left alone.
        if (!pendingSelect_.empty() && inspector_->inspector().Select(pendingSelect_)) pendingSelect_.clear();
        inspector_->SetDrawSeconds(lastDrawSeconds_);
        inspector_->Draw(engine_, w, h);
    }
}

// Draws the scene as it stands: the engine does not advance, frames_ does not count this picture,
// and nothing is swapped to the screen.
bool DesktopApp::Screenshot(const std::string& path) {
    if (!window_.isOpen()) return false;
    drawFrame();
    glFinish();
    std::string error;
    if (!SaveScreenshot(path, window_.drawableWidth(), window_.drawableHeight(), &error)) {
        log::Line(fmt::format("Screenshot failed: {}", error));
        return false;
    }
    return true;
}

double DesktopApp::secondsSince(std::uint64_t from) const {
    return static_cast<double>(SDL_GetPerformanceCounter() - from) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// The caller must have counted at least one frame, since reportFrames is a divisor. With 120
// frames in 2 s the average is 60 fps, and 0.6 s spent in the engine becomes 0.6 * 1000 / 120 = 5
// ms per frame.
void DesktopApp::report(double elapsed) {
    RunClock& c = clock_;
    averageFps_ = static_cast<double>(c.reportFrames) / elapsed;
    const RenderStats& s = renderer_->stats();
    if (fps_) fps_->SetText(fmt::format("{:.0f} fps", averageFps_));
    if (options_.showFps) {
        const double perFrame = 1000.0 / static_cast<double>(c.reportFrames);
        std::printf(
            "fps %.1f (%.2f ms/frame: game %.2f, draw %.2f, swap %.2f) draws %d instances %d culled %d"
            " scale %.2f\n",
            averageFps_, 1000.0 / std::max(averageFps_, 1e-6), c.engineSeconds * perFrame, c.drawSeconds * perFrame,
            c.swapSeconds * perFrame, s.drawCalls, s.instances, s.culled, scale_.scale());
        std::fflush(stdout);
    }
    // Restarting the window here makes each report cover only the frames since the last one.
    c.reportStart = SDL_GetPerformanceCounter();
    c.reportFrames = 0;
    c.engineSeconds = c.drawSeconds = c.swapSeconds = 0;
}

bool DesktopApp::BeginRun() {
    if (!window_.isOpen()) {
        log::Line("DesktopApp::Run called before Open");
        exitCode_ = 1;
        return false;
    }
    clock_ = RunClock{};
    // Starting from now keeps the time spent loading out of the first frame's dt.
    clock_.last = clock_.reportStart = SDL_GetPerformanceCounter();
    exitCode_ = 0;
    // A quit left over from an earlier run, or requested before this one, is dropped here. frames_
    // is not reset and keeps counting across runs.
    quit_ = false;
    return true;
}

bool DesktopApp::Frame(const std::function<bool()>& beforeFrame) {
    RunClock& c = clock_;
    pollEvents();
    if (quit_) return false;
    if (beforeFrame && !beforeFrame()) return false;

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 now = SDL_GetPerformanceCounter();
    const float dt = options_.fixedFrameSeconds > 0 ? options_.fixedFrameSeconds
                                                    : static_cast<float>(static_cast<double>(now - c.last) / frequency);
    // Before the first drawn frame the interval says nothing about drawing speed, so it is not fed
    // to the controller.
    if (adaptiveScale_ && frames_ > 0) scale_.AddFrame(static_cast<double>(now - c.last) / frequency);
    c.last = now;
    // World-to-screen answers in window units, the same as pointer positions.
    engine_.setScreenSize(Vec2(window_.width(), window_.height()));
    engine_.Frame(dt);
    // A quit asked for by the game still lets this frame be drawn and swapped; the return value at
    // the end stops the loop.
    if (engine_.quitRequested()) quit_ = true;
    const Uint64 drawStart = SDL_GetPerformanceCounter();
    c.engineSeconds += static_cast<double>(drawStart - now) / frequency;

    drawFrame();
    c.drawSeconds += secondsSince(drawStart);
    ++frames_;
    ++c.reportFrames;

    // frames_ already includes this frame, so a setting of 0 or 1 saves the first one. The picture
    // is taken before the swap, after which the back buffer's contents are undefined.
    if (options_.screenshotAfterFrames >= 0 && frames_ >= static_cast<std::uint64_t>(options_.screenshotAfterFrames)) {
        glFinish();
        std::string error;
        const std::string path = options_.screenshotPath.empty() ? "screenshot.png" : options_.screenshotPath;
        if (!SaveScreenshot(path, window_.drawableWidth(), window_.drawableHeight(), &error)) {
            std::fprintf(stderr, "screenshot failed: %s\n", error.c_str());
            exitCode_ = 1;
            return false;
        }
        std::printf("screenshot saved to %s after %llu frames\n", path.c_str(),
                    static_cast<unsigned long long>(frames_));
        std::fflush(stdout);
        return false;
    }
    const Uint64 swapStart = SDL_GetPerformanceCounter();
    window_.Swap();
    c.swapSeconds += secondsSince(swapStart);
    if (frames_ == 1 && options_.showFps) {
        // Waits for the GPU, so that the launch time covers the drawing itself and not just the
        // queued commands.
        glFinish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - kLaunched).count();
        if (warmupHelpers_ > 0)
            std::printf("first frame on screen %.2f s after launch (shaders built first on %d helper threads)\n",
                        seconds, warmupHelpers_);
        else
            std::printf("first frame on screen %.2f s after launch\n", seconds);
    }

    const double elapsed = secondsSince(c.reportStart);
    if (elapsed >= options_.fpsReportSeconds) report(elapsed);
    return !quit_;
}

int DesktopApp::EndRun() {
    // A run shorter than one report window still says how it went.
    if (clock_.reportFrames > 0 && options_.showFps) report(secondsSince(clock_.reportStart));
    // Cleared even when no report was printed, so a repeated call does not report the same frames
    // again.
    clock_.reportFrames = 0;
    return exitCode_;
}

int DesktopApp::Run(std::function<bool()> beforeFrame) {
    if (!BeginRun()) return exitCode_;
    while (Frame(beforeFrame)) {
    }
    return EndRun();
}

}  // namespace platform::desktop
