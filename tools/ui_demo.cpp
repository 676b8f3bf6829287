// A window showing the UI kit: buttons (one disabled), a slider, an input field being typed
// into, labels with shadows and outlines, a radial timer, the built-in sprite shapes, a
// world-space label and the on-screen joystick.
//
//   slime_ui_demo [--frames N] [--screenshot out.png]
//
// With --frames it closes by itself after N frames (taking the screenshot on the last one).
#include <SDL.h>
#include <epoxy/gl.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Engine.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/desktop/DesktopInput.h"
#include "platform/desktop/FontLibrary.h"
#include "platform/desktop/RumbleVibrator.h"
#include "platform/desktop/Screenshot.h"
#include "platform/desktop/SdlAudioDevice.h"
#include "platform/desktop/UiRenderer.h"
#include "platform/desktop/Window.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Shadow.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiEventSystem.h"
#include "platform/ui/UiRect.h"
#include "platform/ui/WorldText.h"

using namespace platform;

namespace {

// Builds scene objects under a parent and returns references to parts the scene holds, so callers
// can adjust them afterwards. Set canvas before calling MakeButton, which dereferences it without
// a check; the other helpers take their parent as an argument.
struct Demo {
    Engine& engine;
    SceneObject* canvas = nullptr;

    // Both anchors are set to the same point, so the element has no stretch of its own and size is
    // its full extent, with position measured from that anchor point. Callers that want a
    // stretched element change the anchors or call Stretch on the returned object.
    SceneObject& Element(SceneObject& parent, const std::string& name, Vec2 anchor, Vec2 position, Vec2 size) {
        SceneObject& o = engine.CreateObject(name, &parent);
        auto* r = o.AddComponent<UiRect>();
        r->anchorMin = r->anchorMax = anchor;
        r->sizeDelta = size;
        r->setAnchoredPosition(position);
        return o;
    }
    Image& Picture(SceneObject& parent, const std::string& name, const std::string& sprite, Color color, Vec2 anchor,
                   Vec2 position, Vec2 size) {
        auto* image = Element(parent, name, anchor, position, size).AddComponent<Image>();
        image->sprite = sprite;
        image->color = color;
        return *image;
    }
    // The label fills its parent's rect, which suits captions inside buttons and bars. Text placed
    // directly on the canvas needs its anchors and size replaced afterwards, as the title and the
    // bottom hint do. Every label starts bold, so callers wanting regular weight clear the flag.
    Text& Label(SceneObject& parent, const std::string& text, float size, Color color, bool shadow) {
        SceneObject& o = engine.CreateObject("Label", &parent);
        o.AddComponent<UiRect>()->Stretch();
        auto* label = o.AddComponent<Text>();
        label->text = text;
        label->fontSize = size;
        label->color = color;
        label->bold = true;
        if (shadow) o.AddComponent<Shadow>()->effectDistance = {4, -5};
        return *label;
    }
    // The Image, Shadow and Button share one object, and the caption is a child of it, so it
    // follows the button's rect. Text also forms the object's name: "PLAY" gives "PLAYButton".
    Button& MakeButton(const std::string& text, Vec2 position, Color color) {
        Image& image = Picture(*canvas, text + "Button", "rounded", color, {0.5f, 0.5f}, position, {460, 140});
        image.object().AddComponent<Shadow>()->effectDistance = {0, -8};
        Label(image.object(), text, 58, Color::White(), true);
        return *image.object().AddComponent<Button>();
    }
};

// Presses in the play area below the name field and drags up and to the right.
void DragJoystick(desktop::DesktopInput& input, Engine& engine, desktop::Window& window, InputField& field) {
    // Synthetic events take the same route as the polled ones, with coordinates in window units.
    // The drag goes from (430, 890) to (470, 860), 40 right and 30 up, since SDL's y grows
    // downwards. No button-up follows, so nothing here ends the press.
    auto send = [&](SDL_Event e) { input.HandleEvent(e, window.width(), window.height()); };
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 430;
    down.button.y = 890;
    send(down);
    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 470;
    move.motion.y = 860;
    send(move);
    // A press in the play area ends typing; the demo keeps the field focused to show its caret.
    UiEventSystem::Of(engine).Focus(&field);
}

}  // namespace

int main(int argc, char** argv) {
    int frames = 0;
    std::string screenshot;
    // Arguments are read as flag and value pairs. The bound i + 1 < argc keeps argv[i + 1] valid,
    // so a last flag without a value is ignored. Text that atoi cannot parse gives 0, which means
    // running until the window is closed.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        if (flag == "--frames") frames = std::atoi(argv[i + 1]);
        else if (flag == "--screenshot") screenshot = argv[i + 1];
    }

    desktop::FontLibrary fonts;  // outlives the UI renderer's text
    desktop::Window window;
    std::string error;
    if (!window.Open(desktop::WindowOptions{"Slime City - UI kit", 540, 960, true}, &error)) {
        std::fprintf(stderr, "slime_ui_demo: %s\n", error.c_str());
        return 1;
    }
    Engine engine;
    desktop::DesktopInput input(engine);
    desktop::UiRenderer ui;
    // The renderer gets a raw pointer to input. Locals are destroyed in reverse order, so
    // declaring input before ui keeps the pointer valid for the renderer's whole life.
    ui.SetJoystickSource(&input);
#ifdef SLIME_SOUND_DIR
    engine.services().Provide<AudioDevice>(desktop::SdlAudioDevice::Open(SLIME_SOUND_DIR));
#endif
    engine.services().Provide<VibrationDevice>(std::make_shared<desktop::RumbleVibrator>(input));
    // This is the window size, the same units that HandleEvent receives. The GL calls below use
    // the drawable size instead, which can be larger on high-density displays.
    engine.setScreenSize(Vec2(window.width(), window.height()));

    // A camera for the world-space label.
    SceneObject& cameraObject = engine.CreateObject("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.AddComponent<Camera>();
    SceneObject& tagged = engine.CreateObject("Slime");
    tagged.transform().setPosition({0.8f, 1.56f, 6});
    auto* name = tagged.AddComponent<WorldText>();
    name->text = "Blobby (world label)";
    name->color = Color::Hex(0xffd54a);

    SceneObject& sounds = engine.CreateObject("Sounds");
    auto* tap = sounds.AddComponent<AudioSource>();
    tap->clip = "tap.wav";
    tap->label = "Tap";

    Demo d{engine};
    d.canvas = &engine.CreateObject("Canvas");
    d.canvas->AddComponent<Canvas>();

    // A top bar with the cash counter and a title with a shadow.
    Image& bar = d.Picture(*d.canvas, "TopBar", "rect", Color(0.1f, 0.12f, 0.2f, 0.85f), {0.5f, 1}, {0, -90}, {0, 180});
    // Picture gave the bar a single anchor point; spreading the anchors from 0 to 1 in x makes it
    // span the canvas, and its width of 0 then adds nothing to that span. The height stays 180.
    auto* barRect = bar.object().GetComponent<UiRect>();
    barRect->anchorMin = {0, 1};
    barRect->anchorMax = {1, 1};
    d.Picture(bar.object(), "Coin", "coin", Color::Hex(0xffc107), {0, 0.5f}, {90, 0}, {100, 100});
    Text& cash = d.Label(bar.object(), "12,450", 64, Color::White(), true);
    cash.alignment = TextAlignment::MiddleLeft;
    // The left inset of 160 keeps the number clear of the coin, which is 100 wide and placed at
    // 90.
    cash.object().GetComponent<UiRect>()->Stretch({160, 0}, {0, 0});
    d.Picture(bar.object(), "Crown", "crown", Color::Hex(0xffd54a), {1, 0.5f}, {-90, 0}, {100, 100});

    Text& title = d.Label(*d.canvas, "SLIME CITY", 120, Color::Hex(0x7cff6b), true);
    title.outline = true;
    title.outlineWidth = 5;
    auto* titleRect = title.object().GetComponent<UiRect>();
    titleRect->anchorMin = titleRect->anchorMax = {0.5f, 1};
    titleRect->sizeDelta = {1000, 200};
    titleRect->setAnchoredPosition(Vec3(0, -320, 0));

    // A radial round timer with the seconds in it.
    Image& ring = d.Picture(*d.canvas, "TimerBack", "circle", Color(0, 0, 0, 0.35f), {0.5f, 0.5f}, {-300, 430}, {220, 220});
    Image& timer = d.Picture(ring.object(), "TimerFill", "ring", Color::Hex(0x4fc3f7), {0.5f, 0.5f}, {0, 0}, {220, 220});
    timer.type = Image::Type::Filled;
    timer.fillMethod = Image::FillMethod::Radial360;
    timer.fillOrigin = 2;
    timer.setFillAmount(0.68f);
    d.Label(ring.object(), "1:01", 56, Color::White(), false);

    // The built-in shapes.
    const char* shapes[] = {"star", "coin", "arrow", "skull", "crown", "tick", "cross", "lock", "heart", "knob"};
    const unsigned colours[] = {0xffd54a, 0xffc107, 0x66bb6a, 0xeeeeee, 0xffb300, 0x43a047, 0xe53935, 0x90a4ae, 0xec407a, 0x42a5f5};
    // Two rows of five, 200 apart. The bound 10 must match the length of both arrays, which are
    // read in parallel. For i = 7, x is -400 + 2 * 200 = 0 and y is -50, drawn at 50; the first
    // row is drawn at 220.
    for (int i = 0; i < 10; ++i) {
        const float x = -400 + (i % 5) * 200.f;
        const float y = 430 - 300 + (i < 5 ? 0.f : -170.f) - 10;
        d.Picture(*d.canvas, shapes[i], shapes[i], Color::Hex(colours[i]), {0.5f, 0.5f}, {x, y + 100}, {130, 130});
    }

    // Buttons: one live, one disabled.
    Button& play = d.MakeButton("PLAY", {0, -160}, Color::Hex(0x43a047));
    // The handler captures the locals tap and engine by reference, so it may only run while main
    // is still active.
    play.onClick.AddListener([&] {
        tap->Play();
        VibrationDevice::Of(engine).Vibrate(20);
    });
    Button& locked = d.MakeButton("LOCKED", {0, -330}, Color::Hex(0x1e88e5));
    locked.interactable = false;

    // A slider: the star bar.
    Image& track = d.Picture(*d.canvas, "StarBar", "rounded", Color(0, 0, 0, 0.4f), {0.5f, 0.5f}, {0, -520}, {800, 56});
    SceneObject& fillObject = d.Element(track.object(), "Fill", {0, 0}, {0, 0}, {0, 0});
    fillObject.GetComponent<UiRect>()->Stretch();
    auto* fillImage = fillObject.AddComponent<Image>();
    fillImage->sprite = "rounded";
    fillImage->color = Color::Hex(0xffca28);
    auto* slider = track.object().AddComponent<Slider>();
    slider->fillRect = fillObject.GetComponent<UiRect>();
    // The maximum is raised first so that 62 is already within the upper bound when it is set.
    slider->setMaxValue(100);
    slider->setValue(62);
    d.Picture(track.object(), "Star", "star", Color::Hex(0xffd54a), {1, 0.5f}, {20, 0}, {110, 110});

    // The name field, focused and typed into.
    Image& field = d.Picture(*d.canvas, "NameField", "rounded", Color::White(), {0.5f, 0.5f}, {0, -680}, {700, 110});
    auto* input_field = field.object().AddComponent<InputField>();
    Text& typed = d.Label(field.object(), "", 54, Color::Hex(0x263238), false);
    typed.bold = false;
    Text& hint = d.Label(field.object(), "Your name", 54, Color(0.4f, 0.4f, 0.4f, 0.7f), false);
    hint.bold = false;
    input_field->textComponent = &typed;
    input_field->placeholder = &hint;
    // The limit is in place before any typing. "Player One" has 10 characters, so it fits within
    // 12.
    input_field->setCharacterLimit(12);
    // TypeText names no field, so focus has to be given before the text is sent.
    UiEventSystem::Of(engine).Focus(input_field);
    UiEventSystem::Of(engine).TypeText("Player One");

    // A bottom hint with a shadow.
    Text& help = d.Label(*d.canvas, "Drag anywhere to steer", 44, Color::White(), true);
    auto* helpRect = help.object().GetComponent<UiRect>();
    helpRect->anchorMin = helpRect->anchorMax = {0.5f, 0};
    helpRect->sizeDelta = {1000, 80};
    helpRect->setAnchoredPosition(Vec3(0, 80, 0));

    bool running = true;
    int frame = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    // Each pass gathers input, advances the engine, then draws. The joystick press happens on the
    // sixth pass, so it needs --frames 6 or more.
    while (running) {
        // Hold the joystick in the lower play area, as a finger would, for the screenshot.
        if (frames > 0 && frame == 5) DragJoystick(input, engine, window, *input_field);
        input.BeginFrame();
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // Quitting only clears the flag: the current pass still updates, draws and swaps
            // before the loop ends.
            if (e.type == SDL_QUIT) running = false;
            input.HandleEvent(e, window.width(), window.height());
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // The ticks are subtracted as integers to keep precision, then cast before dividing; an
        // integer division would turn any frame shorter than a second into 0.
        engine.Frame(static_cast<float>(now - last) / SDL_GetPerformanceFrequency());
        last = now;
        // The cosine is mapped to 0..1 and driven by the frame count, not by time. Frame 0 gives
        // 1, frame 314 about 0, and frame 628 is nearly full again.
        timer.setFillAmount(0.5f + 0.5f * std::cos(frame * 0.01f));

        glViewport(0, 0, window.drawableWidth(), window.drawableHeight());
        glClearColor(0.45f, 0.72f, 0.95f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ui.Draw(engine, window.drawableWidth(), window.drawableHeight());
        ++frame;
        // The counter has already been raised, so --frames 3 draws passes 0, 1 and 2 and then
        // stops. The screenshot comes before Swap, while the finished picture is still in the back
        // buffer. A failed save is reported on stderr but leaves the exit code at 0.
        if (frames > 0 && frame >= frames) {
            if (!screenshot.empty() &&
                !desktop::SaveScreenshot(screenshot, window.drawableWidth(), window.drawableHeight(), &error))
                std::fprintf(stderr, "slime_ui_demo: %s\n", error.c_str());
            running = false;
        }
        window.Swap();
    }
    // Prints the final state so a run can be checked from its output; the sound count is the
    // number of "sound.play" entries in the engine's activity record.
    std::printf("joystick %.2f %.2f, name field \"%s\", sounds played %zu\n", engine.input().joystickHorizontal(),
                engine.input().joystickVertical(), input_field->text().c_str(),
                engine.activity().OfKind("sound.play").size());
    return 0;
}
