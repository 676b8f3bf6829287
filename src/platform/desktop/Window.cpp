/*
 * Opens one SDL window with an OpenGL context, presents its frames and reports its size. Open
 * starts SDL video if needed, sets the context attributes, creates the window and then the
 * context, and checks that the driver gave the requested API. A failure at any of these steps ends
 * in Close, which the destructor also uses. While there is no window, swapping and titling do
 * nothing and the sizes read 0.
 */
#include "platform/desktop/Window.h"

#include <string_view>

#include <SDL.h>
#include <fmt/format.h>

#include "platform/Log.h"
#include "platform/desktop/Gl.h"

namespace platform::desktop {

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& options, std::string* error) {
    // The message is built before Close, whose own SDL calls could replace the text SDL_GetError
    // returns.
    auto fail = [&](const std::string& what) {
        if (error) *error = fmt::format("{}: {}", what, SDL_GetError());
        Close();
        return false;
    };
    // Ownership is noted only when video was started here, so Close leaves a subsystem that others
    // started running.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("could not start SDL video");
        ownsVideo_ = true;
    }
    std::string problem;
    // A problem reported here is only logged; opening goes on with the API returned.
    const GlApi api = gl_target::Resolve(options.gl, &problem);
    if (!problem.empty()) log::Line(problem);
    // SDL reads these attributes while creating the window and context, so they must all be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    if (api == GlApi::kEs) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        // Attributes persist between contexts, so this clears a forward-compatible flag set by an
        // earlier desktop GL open.
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                               options.height, SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) return fail("could not open the window");
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) return fail(fmt::format("could not create an {} context", gl_target::Name(api)));
    SDL_GL_MakeCurrent(window_, context_);
    // A driver may hand back another API than asked for; only the asked one is drawn with.
    std::string offered;
    // No SDL call has failed here, so the message is written without fail, which would append an
    // unrelated SDL error.
    if (!gl_target::ContextIs(api, &offered)) {
        if (error) *error = fmt::format("{} is needed, the driver offers {}", gl_target::Name(api), offered);
        Close();
        return false;
    }
    gl_target::SetCurrent(api);
    vsync_ = false;
    if (options.vsync) {
        // Adaptive sync first, then plain; some drivers (and Xvfb) offer neither.
        vsync_ = SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0;
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    SDL_SetWindowMinimumSize(window_, 180, 320);
    // An ES driver's version string names its API already ("OpenGL ES 3.0 Mesa ...").
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The rfind from position 0 is a prefix test: "OpenGL ES 3.0" gets nothing added, "3.3.0" gets
    // "OpenGL " in front, and a null version prints as "OpenGL ?".
    const char* named = version && std::string_view(version).rfind("OpenGL", 0) == 0 ? "" : "OpenGL ";
    log::Line(fmt::format("Window: {}x{} ({}x{} pixels), {}{} on {}", width(), height(), drawableWidth(),
                          drawableHeight(), named, version ? version : "?",
                          reinterpret_cast<const char*>(glGetString(GL_RENDERER))));
    return true;
}

// The context goes before its window and the video subsystem last. Cleared members make a second
// call harmless, as when the destructor follows a failed Open.
void Window::Close() {
    if (context_) SDL_GL_DeleteContext(context_);
    context_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ownsVideo_ = false;
}

void Window::Swap() {
    if (window_) SDL_GL_SwapWindow(window_);
}

void Window::SetTitle(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

int Window::width() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return w;
}
int Window::height() const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return h;
}
// On a display with two pixels per window unit, a 540-unit window gives 1080 here.
int Window::drawableWidth() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}
int Window::drawableHeight() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

}  // namespace platform::desktop
