#pragma once
// The one route from the player's pointer and typing into the game, for every front-end: the
// window's mouse and fingers, and the automation driver.
//
// Front-ends report what happened as it happens; the engine delivers it at the input step of
// the next frame, so UI listeners run inside the frame like every other hook (an object a
// click destroys goes at the end of that frame, a scene it loads at the scene-switch step).
//
// A press goes to the UI first, as on a phone. When no UI graphic is under it, it starts the
// on-screen joystick where it landed instead: dragging gives axes from -1 to 1, full at
// kDragRadius reference units and clamped to that circle; letting go centres the stick.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"

namespace platform {

class Engine;
class SceneObject;
class Button;
class InputField;

class PointerRouter {
public:
    static constexpr float kDragRadius = 120;  // reference units

    explicit PointerRouter(Engine& engine) : engine_(engine) {}

    // --- what front-ends call (each is delivered at the next input step) ---
    // A press; returns whether the UI takes it, judged by what is on screen now.
    bool PointerDown(Vec2 pixel);
    // The pointer moved, held or hovering.
    void PointerMove(Vec2 pixel);
    void PointerUp(Vec2 pixel);
    // The pointer left the window, or the finger lifted: hovering ends.
    void PointerLeave();
    // The window lost focus: a held press ends without a click, and the stick lets go.
    void Cancel();
    // A tap on this button, by the rules of a real one.
    void Tap(Button& button);
    // Typing into an input field.
    void Focus(InputField& field);
    void ClearText();
    void TypeText(std::string utf8);
    void Backspace();
    void Submit();

    // Whether a press is held, and whether the UI has it, as reported so far.
    bool held() const { return held_; }
    bool heldOnUi() const { return held_ && heldOnUi_; }

    // The on-screen joystick as delivered: where the drag began and where it is, in pixels.
    struct Drag {
        bool active = false;
        Vec2 origin{0, 0};
        Vec2 at{0, 0};
        float radius = 0;  // pixels
    };
    Drag drag() const;

    // Called by the engine at the input step of each frame.
    void Deliver();

    // The reports waiting for the next input step, as plain data: a replay records them and
    // puts recorded ones in their place. `target` is the tapped button's or focused field's
    // object.
    enum class Kind { Down, Move, Up, Leave, Cancel, Tap, Focus, Clear, Type, Backspace, Submit };
    struct Report {
        Kind kind = Kind::Move;
        Vec2 pixel{0, 0};
        SceneObject* target = nullptr;
        std::string text{};
    };
    std::vector<Report> Pending() const;
    // Drops what is waiting and queues these instead; a target without the button or field
    // its kind needs is dropped with the report.
    void ReplacePending(const std::vector<Report>& reports);
    static const char* KindName(Kind kind);
    // False for a name that is not a kind.
    static bool KindFromName(std::string_view name, Kind* kind);

private:
    struct Edge {
        Kind kind = Kind::Move;
        Vec2 pixel{0, 0};
        Ref<Button> button{};
        Ref<InputField> field{};
        std::string text{};
    };
    void deliver(const Edge& edge);
    Vec2 axes() const;

    Engine& engine_;
    std::vector<Edge> queue_;
    bool held_ = false;  // as reported
    bool heldOnUi_ = false;
    bool deliveredOnUi_ = false;  // as delivered
    bool dragging_ = false;
    Vec2 dragOrigin_{0, 0};
    Vec2 dragAt_{0, 0};
};

}  // namespace platform
