#pragma once
// Something that stands at the input step of every frame: a recorder that notes what the
// front-ends handed the engine, or a player that hands it recorded input instead.
namespace platform {

class Engine;

class InputTap {
public:
    virtual ~InputTap() = default;
    // The real length the frame is about to run with; a player returns the recorded one.
    virtual float FrameSeconds(Engine& /*engine*/, float seconds) { return seconds; }
    // Before the raw input becomes this frame's edges and the pointer's reports are delivered.
    virtual void BeforeInput(Engine& engine) = 0;
    // After delivery, when the joystick holds what the frame's logic will read.
    virtual void AfterInput(Engine& engine) = 0;
    // When the frame's logic is done, before any scene switch it asked for.
    virtual void AfterFrame(Engine& /*engine*/) {}
};

}  // namespace platform
