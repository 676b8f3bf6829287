#pragma once
// Mouse, touch, keyboard and game-controller input for the window.
//
// - The mouse and the first finger go to the engine's PointerRouter, which gives a press to
//   the UI or to the on-screen joystick inside the next frame.
// - Arrow keys and WASD push the joystick too, as does a game controller's left stick (with a
//   dead zone). The finger or mouse wins while held, then the stick, then the keys.
// - Keys are also passed on by their Input names ("A".."Z", "0".."9", "Left", "Space", ...),
//   except while an input field is being typed into: then typing goes to the field.
#include <SDL.h>

#include <string>

#include "platform/Math.h"
#include "platform/desktop/EventSink.h"

namespace platform {
class Engine;
}

namespace platform::desktop {

struct JoystickView {
    bool visible = false;
    Vec2 origin{0, 0};  // window pixels
    Vec2 knob{0, 0};
    float radius = 0;  // pixels
};

class DesktopInput : public EventSink {
public:
    static constexpr float kStickDeadZone = 0.15f;

    explicit DesktopInput(Engine& engine);
    ~DesktopInput() override;
    DesktopInput(const DesktopInput&) = delete;
    DesktopInput& operator=(const DesktopInput&) = delete;

    void HandleEvent(const SDL_Event& event, int width, int height) override;
    // Writes the joystick from whichever source is active; call before each engine frame.
    void BeginFrame() override;

    JoystickView joystickView() const;
    // The first connected game controller, or null (rumble uses it).
    SDL_GameController* controller() const { return controller_; }

    // Name of a key as Input knows it, or empty for keys the game does not read.
    static std::string KeyName(SDL_Keycode key);

private:
    void pointerDown(Vec2 pixel);
    void pointerMove(Vec2 pixel);
    void pointerUp(Vec2 pixel);
    void key(const SDL_KeyboardEvent& e, bool down);
    void openController(int index);

    Engine& engine_;
    int width_ = 540, height_ = 960;
    bool pointerHeld_ = false;
    SDL_FingerID finger_ = 0;
    bool fingerActive_ = false;
    bool left_ = false, right_ = false, up_ = false, down_ = false;
    Vec2 stick_{0, 0};
    bool steering_ = false;  // the last frame's axes came from this window's input
    SDL_GameController* controller_ = nullptr;
    bool ownsControllerSubsystem_ = false;
};

}  // namespace platform::desktop
