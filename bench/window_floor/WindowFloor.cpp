// The memory and frame-time floor of the window before any game is in it: the game's own
// window (same context, same framebuffer), one shader, a full-window triangle drawn and
// swapped every frame. Whatever the game window costs above this is the game's; what it
// costs up to this is the OpenGL driver's and the window system's.
//
//   slime_window_floor [--size WxH] [--frames N]
//
// Prints the renderer and the frames per second; peak memory comes from outside
// (scripts/measure-window.sh runs it under /usr/bin/time).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/desktop/Gl.h"
#include "platform/desktop/GlUtil.h"
#include "platform/desktop/Window.h"

namespace {

constexpr const char* kVertex = R"(
layout(location = 0) in vec2 corner;
void main() { gl_Position = vec4(corner, 0.5, 1.0); }
)";

constexpr const char* kFragment = R"(
uniform vec3 tint;
out vec4 colour;
void main() { colour = vec4(tint * (gl_FragCoord.y / 2048.0), 1.0); }
)";

bool ParseSize(const char* text, int* w, int* h) {
    char tail = 0;
    return std::sscanf(text, "%dx%d%c", w, h, &tail) == 2 && *w > 0 && *h > 0 && *w <= 16384 && *h <= 16384;
}

}  // namespace

int main(int argc, char** argv) {
    platform::desktop::WindowOptions options;
    options.title = "window floor";
    options.width = 1080;
    options.height = 1920;
    options.vsync = false;
    long frames = 600;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--size" && i + 1 < argc) {
            if (!ParseSize(argv[++i], &options.width, &options.height)) {
                std::fprintf(stderr, "window_floor: --size takes WxH, got '%s'\n", argv[i]);
                return 2;
            }
        } else if (arg == "--frames" && i + 1 < argc) {
            char* end = nullptr;
            frames = std::strtol(argv[++i], &end, 10);
            if (!end || *end || frames <= 0 || frames > 1000000) {
                std::fprintf(stderr, "window_floor: --frames takes a count from 1 to 1000000, got '%s'\n", argv[i]);
                return 2;
            }
        } else {
            std::fprintf(stderr, "usage: slime_window_floor [--size WxH] [--frames N]\n");
            return 2;
        }
    }
    platform::desktop::Window window;
    std::string error;
    if (!window.Open(options, &error)) {
        std::fprintf(stderr, "window_floor: %s\n", error.c_str());
        return 1;
    }
    const GLuint program = platform::desktop::BuildProgram("floor", kVertex, kFragment, &error);
    if (!program) {
        std::fprintf(stderr, "window_floor: %s\n", error.c_str());
        return 1;
    }
    const float corners[] = {-1, -1, 3, -1, -1, 3};
    GLuint vao = 0, vbo = 0;
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnable(GL_DEPTH_TEST);
    const GLint tint = glGetUniformLocation(program, "tint");

    const auto start = std::chrono::steady_clock::now();
    bool quit = false;
    long drawn = 0;
    for (; drawn < frames && !quit; ++drawn) {
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (event.type == SDL_QUIT) quit = true;
        glViewport(0, 0, window.drawableWidth(), window.drawableHeight());
        glClearColor(0.1f, 0.1f, 0.1f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glUniform3f(tint, 0.4f, 0.7f, static_cast<float>(drawn % 60) / 60.f);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        window.Swap();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("window floor: %dx%d pixels on %s, %ld frames, %.1f fps\n", window.drawableWidth(),
                window.drawableHeight(), reinterpret_cast<const char*>(glGetString(GL_RENDERER)), drawn,
                static_cast<double>(drawn) / std::max(seconds, 1e-9));
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    glDeleteProgram(program);
    return 0;
}
