/*
 * Joins the window loop, input, UI drawing, sound, rumble and adverts into one object, and lends
 * the engine its desktop devices for as long as that object lives. Create copies the options and
 * opens everything; the run calls then go straight to the app. The engine must outlive the
 * front-end, whose destructor still reaches into its services.
 */
#include "platform/desktop/DesktopFrontend.h"

#include "platform/Engine.h"
#include "platform/ads/AdvertService.h"
#include "platform/ads/CardAdvertPresenter.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/DesktopInput.h"
#include "platform/desktop/RumbleVibrator.h"
#include "platform/desktop/SdlAudioDevice.h"
#include "platform/desktop/UiRenderer.h"

namespace platform::desktop {

namespace {

class Frontend final : public DesktopFrontend {
public:
    Frontend(Engine& engine, const DesktopOptions& options) : engine_(engine), app_(engine, options), input_(engine) {}

    bool Open(const FrontendOptions& options, std::string* error) {
        if (!app_.Open(error)) return false;
        ui_.SetJoystickSource(&input_);
        app_.AddEventSink(&input_);
        // Must come before WarmUpShaders, which asks only the overlays added so far for their
        // shaders.
        app_.AddOverlay(&ui_);
        app_.WarmUpShaders();
        engine_.services().Provide<AudioDevice>(SdlAudioDevice::Open(options.soundFolder, engine_.time()));
        // The vibrator works through input_, which holds the open game controller.
        engine_.services().Provide<VibrationDevice>(std::make_shared<RumbleVibrator>(input_));
        // Adverts are optional: without the service no presenter is set.
        if (auto* adverts = engine_.services().Get<AdvertService>())
            adverts->SetPresenter(std::make_shared<CardAdvertPresenter>(engine_));
        return true;
    }
    ~Frontend() override {
        // The devices point into this front-end; hand the engine back its headless ones.
        engine_.services().Provide<VibrationDevice>(std::shared_ptr<VibrationDevice>());
        engine_.services().Provide<AudioDevice>(std::shared_ptr<AudioDevice>());
        if (auto* adverts = engine_.services().Get<AdvertService>()) adverts->SetPresenter(nullptr);
    }

    int Run(std::function<bool()> beforeFrame) override { return app_.Run(std::move(beforeFrame)); }
    bool BeginRun() override { return app_.BeginRun(); }
    bool Frame(const std::function<bool()>& beforeFrame) override { return app_.Frame(beforeFrame); }
    int EndRun() override { return app_.EndRun(); }
    bool Screenshot(const std::string& path) override { return app_.Screenshot(path); }

private:
    Engine& engine_;
    DesktopApp app_;
    // Members are destroyed in reverse order, so the UI renderer and the input go while app_ still
    // has its window and GL context.
    DesktopInput input_;
    UiRenderer ui_;
};

}  // namespace

std::unique_ptr<DesktopFrontend> DesktopFrontend::Create(Engine& engine, const FrontendOptions& options,
                                                         std::string* error) {
    // Fields not copied here, vsync and fpsReportSeconds, keep their DesktopOptions defaults. The
    // sound folder is not the app's concern and reaches the audio device through Open.
    DesktopOptions desktop;
    desktop.width = options.width;
    desktop.height = options.height;
    desktop.showFps = options.showFps;
    desktop.screenshotAfterFrames = options.screenshotAfterFrames;
    desktop.screenshotPath = options.screenshotPath;
    desktop.title = options.title;
    desktop.fixedFrameSeconds = options.fixedFrameSeconds;
    desktop.inspector = options.inspector;
    desktop.inspectorOpen = options.inspectorOpen;
    desktop.inspectorSelect = options.inspectorSelect;
    desktop.renderScale = options.renderScale;
    auto frontend = std::make_unique<Frontend>(engine, desktop);
    // On failure the half-opened front-end is destroyed on return, which also closes its window.
    if (!frontend->Open(options, error)) return nullptr;
    return frontend;
}

}  // namespace platform::desktop
