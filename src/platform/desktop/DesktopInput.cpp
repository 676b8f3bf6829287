#include "platform/desktop/DesktopInput.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiEventSystem.h"

namespace platform::desktop {

DesktopInput::DesktopInput(Engine& engine) : engine_(engine) {
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            ownsControllerSubsystem_ = true;
        else
            log::Line(std::string("Input: no game controller support: ") + SDL_GetError());
    }
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i) openController(i);
}

DesktopInput::~DesktopInput() {
    if (controller_) SDL_GameControllerClose(controller_);
    if (ownsControllerSubsystem_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void DesktopInput::openController(int index) {
    if (controller_ || !SDL_IsGameController(index)) return;
    controller_ = SDL_GameControllerOpen(index);
    if (controller_) log::Line(std::string("Input: game controller ") + SDL_GameControllerName(controller_));
}

float DesktopInput::pixelsPerUnit() const { return Canvas().scaleFactor(); }

std::string DesktopInput::KeyName(SDL_Keycode key) {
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
            pointerMove(Vec2(event.motion.x, event.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || fingerActive_) break;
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
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: key(event.key, event.type == SDL_KEYDOWN); break;
        case SDL_TEXTINPUT: UiEventSystem::Of(engine_).TypeText(event.text.text); break;
        case SDL_CONTROLLERDEVICEADDED: openController(event.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (controller_ &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_)) == event.cdevice.which) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
                stick_ = {0, 0};
            }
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
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while the window is away never report; let go of everything.
                left_ = right_ = up_ = down_ = false;
                if (dragging_ || pointerHeld_) pointerUp(dragAt_);
                engine_.input().ReleaseAll();
            }
            break;
        default: break;
    }
}

void DesktopInput::pointerDown(Vec2 pixel) {
    pointerHeld_ = true;
    engine_.input().SetPointer(true, pixel);
    pointerOnUi_ = UiEventSystem::Of(engine_).PointerDown(pixel);
    if (!pointerOnUi_) {
        dragging_ = true;
        dragOrigin_ = dragAt_ = pixel;
    }
}

void DesktopInput::pointerMove(Vec2 pixel) {
    if (!pointerHeld_) return;
    engine_.input().SetPointer(true, pixel);
    if (pointerOnUi_)
        UiEventSystem::Of(engine_).PointerDrag(pixel);
    else if (dragging_)
        dragAt_ = pixel;
}

void DesktopInput::pointerUp(Vec2 pixel) {
    if (!pointerHeld_) return;
    pointerHeld_ = false;
    engine_.input().SetPointer(false, pixel);
    if (pointerOnUi_) UiEventSystem::Of(engine_).PointerUp(pixel);
    pointerOnUi_ = false;
    dragging_ = false;
}

void DesktopInput::key(const SDL_KeyboardEvent& e, bool down) {
    UiEventSystem& ui = UiEventSystem::Of(engine_);
    if (ui.focused()) {
        // Typing a name: the keys edit the field, and neither steer nor reach the game.
        if (down && e.keysym.sym == SDLK_BACKSPACE) ui.Backspace();
        if (down && (e.keysym.sym == SDLK_RETURN || e.keysym.sym == SDLK_KP_ENTER || e.keysym.sym == SDLK_ESCAPE))
            ui.Submit();
        return;
    }
    if (e.repeat) return;
    switch (e.keysym.sym) {
        case SDLK_LEFT: case SDLK_a: left_ = down; break;
        case SDLK_RIGHT: case SDLK_d: right_ = down; break;
        case SDLK_UP: case SDLK_w: up_ = down; break;
        case SDLK_DOWN: case SDLK_s: down_ = down; break;
        default: break;
    }
    const std::string name = KeyName(e.keysym.sym);
    if (!name.empty()) engine_.input().SetKey(name, down);
}

JoystickView DesktopInput::joystickView() const {
    JoystickView view;
    if (!dragging_) return view;
    view.visible = true;
    view.origin = dragOrigin_;
    view.radius = kDragRadius * pixelsPerUnit();
    Vec2 delta = dragAt_ - dragOrigin_;
    const float length = glm::length(delta);
    if (length > view.radius) delta *= view.radius / length;
    view.knob = dragOrigin_ + delta;
    return view;
}

void DesktopInput::BeginFrame() {
    Vec2 axes(0, 0);
    if (dragging_) {
        const float radius = kDragRadius * pixelsPerUnit();
        const Vec2 delta = dragAt_ - dragOrigin_;
        axes = Vec2(delta.x, -delta.y) / radius;  // screen y runs down; the stick's up is +1
        const float length = glm::length(axes);
        if (length > 1) axes /= length;
    } else if (stick_ != Vec2(0, 0)) {
        axes = stick_;
    } else {
        axes = Vec2((right_ ? 1.f : 0.f) - (left_ ? 1.f : 0.f), (up_ ? 1.f : 0.f) - (down_ ? 1.f : 0.f));
        const float length = glm::length(axes);
        if (length > 1) axes /= length;
    }
    // Only steer while this window has something to say (and once more to let go), so a
    // stick held by a driver script in window mode is not zeroed every frame.
    const bool steering = axes != Vec2(0, 0);
    if (steering || steering_) engine_.input().SetJoystick(axes);
    steering_ = steering;
}

}  // namespace platform::desktop
