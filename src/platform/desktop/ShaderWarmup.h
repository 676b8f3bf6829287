#pragma once
// Gets the driver to build the drawing pipelines before the first frame draws with them.
//
// A software GL driver turns a program into machine code only when it first draws with it in a
// given state (blending, depth writes, the formats of the target and of the textures), so on a
// first launch most of the first frame went into compiling on the main thread. Here every
// pipeline the renderers know is drawn once, covering no pixel: on helper contexts that share
// the window context's programs, each on a thread of its own and bound to a hidden window of
// the same pixel format, while the game loads its scene. The driver's shader cache hands their
// compiled code to the window's context; pipelines no helper reached when the first frame
// comes are drawn on the window's own context. Without helpers (one core, or no second
// context) everything is drawn on the window's context at the first frame, as before.
//
// A driver keeps per-context compiled forms in lists on the shared program, so one program is
// only ever drawn by one context at a time: all pipelines of a program go to the same thread,
// and the helpers are stopped and their contexts deleted before the window draws anything.
#include <atomic>
#include <cstddef>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/desktop/Gl.h"

struct SDL_Window;

namespace platform::desktop {

class ShaderWarmup {
public:
    // One pipeline: a program and the draw that sets its state, vertex layout and textures up
    // on whatever context is current and draws a few vertices that cover nothing. It makes
    // and deletes its own vertex arrays, buffers and textures; the program is shared.
    struct Pipeline {
        GLuint program = 0;
        std::function<void()> draw;
        // Roughly how long its compile takes against the others (the program's source size
        // serves); the dearest programs are handed out first.
        std::size_t cost = 1;
    };

    ShaderWarmup() = default;
    ~ShaderWarmup();
    ShaderWarmup(const ShaderWarmup&) = delete;
    ShaderWarmup& operator=(const ShaderWarmup&) = delete;

    void Add(Pipeline pipeline);
    // Starts up to `helpers` helper threads; the window's context must be current. Helpers
    // that cannot get a context are left out. Returns how many started.
    int Start(SDL_Window* window, int helpers);
    // On the window's thread, before its first frame: draws what no helper has taken, waits
    // for the helpers and deletes their contexts. Later calls do nothing. Closing down early,
    // drawRest false stops the helpers after the pipeline they are on.
    void Finish(bool drawRest = true);
    bool pending() const { return !units_.empty(); }

    // Helpers worth starting on this machine: one per core the process may run on beyond the
    // main thread's, at most two. Each helper's context and compile add about 5 MB at the
    // peak of a first launch, and past two (with the main thread taking its share at the end)
    // the first frame came no sooner.
    static int HelpersForThisMachine();

    // A launch after one that warmed up finds the pipelines in the driver's shader cache, and
    // warming again only costs it time (the helpers still build the per-context parts that
    // cache does not keep). A small file in the cache folder remembers that the warm-up ran,
    // for a key naming the driver and the build: Remembered says so, and Finish, once it has
    // warmed, writes the file.
    void RememberIn(std::string path, std::string key);
    bool Remembered() const;
    // Writes the file (and its folder); without it the next launch only warms up again.
    void Remember() const;

private:
    struct Unit {
        GLuint program = 0;
        std::size_t cost = 0;
        std::vector<std::function<void()>> draws;
    };
    void runUnits();
    static void RunUnit(const Unit& unit);

    std::string markerPath_, markerText_;
    std::vector<Unit> units_;
    std::atomic<std::size_t> next_{0};
    SDL_Window* hidden_ = nullptr;
    SDL_Window* window_ = nullptr;
    void* windowContext_ = nullptr;
    std::vector<void*> contexts_;
    std::vector<std::thread> threads_;
};

// The GL state a fresh context starts with, for what the renderers set piecemeal.
void ResetDrawState();

// A vertex array over a buffer of zeros (and an index buffer of zeros), bound while it lives:
// every vertex a pipeline reads from it lands on one point, so a draw through it covers nothing.
class WarmupVertices {
public:
    explicit WarmupVertices(std::size_t bytes = 4096);
    ~WarmupVertices();
    WarmupVertices(const WarmupVertices&) = delete;
    WarmupVertices& operator=(const WarmupVertices&) = delete;
    // Binds one of two buffers of zeros as GL_ARRAY_BUFFER: pipelines that read their
    // vertices and their instances from two buffers get two here too.
    void BindVertices() const { glBindBuffer(GL_ARRAY_BUFFER, vbo_[0]); }
    void BindInstances() const { glBindBuffer(GL_ARRAY_BUFFER, vbo_[1]); }

private:
    GLuint vao_ = 0, vbo_[2] = {0, 0}, ibo_ = 0;
};

}  // namespace platform::desktop
