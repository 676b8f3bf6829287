#include "platform/desktop/DesktopInput.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PointerRouter.h"
#include "platform/ui/UiEventSystem.h"

namespace platform::desktop {

DesktopInput::DesktopInput(Engine& engine) : engine_(engine) {
    // The subsystem is started only if nobody else has done so, and only then does the destructor
    // stop it. A failure is logged and leaves mouse, touch and keyboard working.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            ownsControllerSubsystem_ = true;
        else
            log::Line(std::string("Input: no game controller support: ") + SDL_GetError());
    }
    // Picks up a controller that is already plugged in; the loop ends at the first one that opens.
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) openController(i);
}

DesktopInput::~DesktopInput() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (ownsControllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Takes a device index, not an instance id. Does nothing while a controller is open, so a second
// one never replaces the first.
void DesktopInput::openController(int index) {
    if (controller_ || !SDL_IsGameController(index)) return;
    controller_ = SDL_GameControllerOpen(index);
    if (controller_) log::Line(std::string("Input: game controller ") + SDL_GameControllerName(controller_));
}


std::string DesktopInput::KeyName(SDL_Keycode key) {
    // Relies on SDL's letter and digit keycodes being consecutive: SDLK_c is 2 past SDLK_a, which
    // gives "C".
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('A' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    switch (key) {
        case SDLK_LEFT: return "Left";
        case SDLK_RIGHT: return "Right";
        case SDLK_UP: return "Up";
        case SDLK_DOWN: return "Down";
        case SDLK_SPACE: return "Space";
        case SDLK_ESCAPE: return "Escape";
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return "Return";
        default: return "";
    }
}

void DesktopInput::HandleEvent(const SDL_Event& event, int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
    engine_.setScreenSize(Vec2(width_, height_));
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as finger events; SDL's mouse copies of them are ignored.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            pointerDown(Vec2(event.button.x, event.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || fingerActive_) break;
            engine_.pointer().PointerMove(Vec2(event.motion.x, event.motion.y));  // held or hovering
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || fingerActive_)
                break;
            pointerUp(Vec2(event.button.x, event.button.y));
            break;
        case SDL_FINGERDOWN:
            if (fingerActive_ || pointerHeld_) break;  // the first finger steers; others are ignored
            fingerActive_ = true;
            finger_ = event.tfinger.fingerId;
            pointerDown(Vec2(event.tfinger.x * width_, event.tfinger.y * height_));
            break;
        case SDL_FINGERMOTION:
            if (fingerActive_ && event.tfinger.fingerId == finger_)
                pointerMove(Vec2(event.tfinger.x * width_, event.tfinger.y * height_));
            break;
        case SDL_FINGERUP:
            if (fingerActive_ && event.tfinger.fingerId == finger_) {
                fingerActive_ = false;
                pointerUp(Vec2(event.tfinger.x * width_, event.tfinger.y * height_));
                engine_.pointer().PointerLeave();  // a lifted finger hovers over nothing
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: key(event.key, event.type == SDL_KEYDOWN); break;
        case SDL_TEXTINPUT:
            if (UiEventSystem::Of(engine_).focused()) engine_.pointer().TypeText(event.text.text);
            break;
        case SDL_CONTROLLERDEVICEADDED: openController(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == event.cdevice.which) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
                stick_ = {0, 0};
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START)
                engine_.input().SetKey("Start", event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            if (!controller_) break;
            const float x = SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTX) / 32767.f;
            const float y = -SDL_GameControllerGetAxis(controller_, SDL_CONTROLLER_AXIS_LEFTY) / 32767.f;
            Vec2 v(std::clamp(x, -1.f, 1.f), std::clamp(y, -1.f, 1.f));
            const float length = glm::length(v);
            // A radial dead zone, rescaled so that the stick still reaches full at its rim.
            if (length < kStickDeadZone)
                v = {0, 0};
            else
                v *= std::min(1.f, (length - kStickDeadZone) / (1 - kStickDeadZone)) / length;
            stick_ = v;
            break;
        }
        case SDL_WINDOWEVENT:
            // A hidden window (a browser tab put away) is as gone as an unfocused one.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_HIDDEN) {
                // Keys released while the window is away never report; let go of everything.
                left_ = right_ = up_ = down_ = false;
                pointerHeld_ = fingerActive_ = false;
                engine_.pointer().Cancel();
                engine_.input().ReleaseAll();
                engine_.input().LoseFocus();
            }
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) engine_.pointer().PointerLeave();
            break;
        default: break;
    }
}

// The pointer goes through the engine's router, like the driver's: UI first, then the joystick.
void DesktopInput::pointerDown(Vec2 pixel) {
    pointerHeld_ = true;
    engine_.pointer().PointerDown(pixel);
}

void DesktopInput::pointerMove(Vec2 pixel) {
    // Finger moves count only during a press. Mouse moves bypass this method so that hovering
    // reaches the router too.
    if (pointerHeld_) engine_.pointer().PointerMove(pixel);
}

void DesktopInput::pointerUp(Vec2 pixel) {
    // A release without a matching press is dropped, for instance after losing focus has already
    // cancelled the press.
    if (!pointerHeld_) return;
    pointerHeld_ = false;
    engine_.pointer().PointerUp(pixel);
}

void DesktopInput::key(const SDL_KeyboardEvent& e, bool down) {
    if (UiEventSystem::Of(engine_).focused()) {
        // Typing a name: the keys edit the field, and neither steer nor reach the game.
        if (down && e.keysym.sym == SDLK_BACKSPACE) engine_.pointer().Backspace();
        if (down && (e.keysym.sym == SDLK_RETURN || e.keysym.sym == SDLK_KP_ENTER || e.keysym.sym == SDLK_ESCAPE))
            engine_.pointer().Submit();
        return;
    }
    if (e.repeat) return;
    switch (e.keysym.sym) {
        case SDLK_LEFT:
        case SDLK_a: left_ = down; break;
        case SDLK_RIGHT:
        case SDLK_d: right_ = down; break;
        case SDLK_UP:
        case SDLK_w: up_ = down; break;
        case SDLK_DOWN:
        case SDLK_s: down_ = down; break;
        default: break;
    }
    const std::string name = KeyName(e.keysym.sym);
    if (!name.empty()) engine_.input().SetKey(name, down);
}

// A snapshot of the router's drag for drawing. The stick and the keys do not make the joystick
// visible.
JoystickView DesktopInput::joystickView() const {
    const PointerRouter::Drag drag = engine_.pointer().drag();
    JoystickView view;
    view.visible = drag.active;
    view.origin = drag.origin;
    view.knob = drag.at;
    view.radius = drag.radius;
    return view;
}

// The stick and the keys; a pointer drag, delivered at the frame's input step, overrides them.
void DesktopInput::BeginFrame() {
    Vec2 axes(0, 0);
    if (stick_ != Vec2(0, 0)) {
        axes = stick_;
    } else {
        // Opposite keys cancel out. Two keys at a right angle give length 1.41, scaled back to 1
        // (about 0.71 on each axis) so that diagonals are no faster.
        axes = Vec2((right_ ? 1.f : 0.f) - (left_ ? 1.f : 0.f), (up_ ? 1.f : 0.f) - (down_ ? 1.f : 0.f));
        const float length = glm::length(axes);
        if (length > 1) axes /= length;
    }
    // Only steer while this window has something to say (and once more to let go), so a
    // stick held by a driver script in window mode is not zeroed every frame.
    const bool steering = axes != Vec2(0, 0);
    // On the first frame after letting go, steering is false but steering_ still true, so (0, 0)
    // is written once; after that the joystick is left alone.
    if ((steering || steering_) && !engine_.pointer().drag().active) engine_.input().SetJoystick(axes);
    steering_ = steering;
}

}  // namespace platform::desktop
