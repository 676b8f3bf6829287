#pragma once
// Something that wants the window's events (the UI and input back-end). The app hands every
// SDL event to each sink, with the window size in the same units as mouse coordinates.
// SDL_Event is declared here only, so including this header does not pull in SDL.
union SDL_Event;

namespace platform::desktop {

struct EventSink {
    virtual ~EventSink() = default;
    virtual void HandleEvent(const SDL_Event& event, int width, int height) = 0;
    // Called once per frame before the frame's events are handed out.
    virtual void BeginFrame() {}
};

}  // namespace platform::desktop
