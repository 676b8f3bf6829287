#pragma once
// The game window: SDL2 with an OpenGL 3.3 core or OpenGL ES 3.0 context (through libepoxy),
// portrait, resizable and aware of high-density displays.
#include <string>

#include "platform/desktop/GlTarget.h"

struct SDL_Window;

namespace platform::desktop {

struct WindowOptions {
    std::string title;
    int width = 540;
    int height = 960;
    bool vsync = true;
    // kAuto: the build's own API, or the one SLIME_GL names ("gl" or "es").
    GlApi gl = GlApi::kAuto;
};

class Window {
public:
    Window() = default;
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool Open(const WindowOptions& options, std::string* error);
    void Close();
    bool isOpen() const { return window_ != nullptr; }

    void Swap();
    void SetTitle(const std::string& title);

    // Size in window units (what mouse events use) and in framebuffer pixels.
    int width() const;
    int height() const;
    int drawableWidth() const;
    int drawableHeight() const;
    bool vsync() const { return vsync_; }

    SDL_Window* handle() const { return window_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;  // SDL_GLContext
    bool vsync_ = false;
    bool ownsVideo_ = false;
};

}  // namespace platform::desktop
