#include "platform/desktop/ShaderWarmup.h"

#include <sched.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include <SDL.h>
#include <fmt/format.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/Log.h"

namespace platform::desktop {

void ResetDrawState() {
    glUseProgram(0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glDisable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(0.f, 0.f);
    glDisable(GL_SCISSOR_TEST);
}

WarmupVertices::WarmupVertices(std::size_t bytes) {
    const std::vector<unsigned char> zeros(bytes, 0);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(2, vbo_);
    for (GLuint vbo : vbo_) {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), zeros.data(), GL_STATIC_DRAW);
    }
    glBindBuffer(GL_ARRAY_BUFFER, vbo_[0]);
    glGenBuffers(1, &ibo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), zeros.data(), GL_STATIC_DRAW);
}

WarmupVertices::~WarmupVertices() {
    glBindVertexArray(0);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(2, vbo_);
    glDeleteBuffers(1, &ibo_);
}

ShaderWarmup::~ShaderWarmup() { Finish(false); }

void ShaderWarmup::Add(Pipeline pipeline) {
    if (!pipeline.program || !pipeline.draw) return;
    auto it = std::find_if(units_.begin(), units_.end(), [&](const Unit& u) { return u.program == pipeline.program; });
    if (it == units_.end()) {
        units_.push_back({pipeline.program, 0, {}});
        it = units_.end() - 1;
    }
    it->cost += pipeline.cost;
    it->draws.push_back(std::move(pipeline.draw));
}

int ShaderWarmup::HelpersForThisMachine() {
#ifdef __EMSCRIPTEN__
    // A page has one thread, and one WebGL context that no other thread may use.
    return 0;
#else
    cpu_set_t set;
    CPU_ZERO(&set);
    int cores = sched_getaffinity(0, sizeof(set), &set) == 0 ? CPU_COUNT(&set) : SDL_GetCPUCount();
    return std::clamp(cores - 1, 0, 2);
#endif
}

namespace {

// The file's one line: a hash of the key, so the file says nothing of this machine.
std::string MarkerText(const std::string& key) {
    std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
    return fmt::format("{:016x}", hash);
}

}  // namespace

void ShaderWarmup::RememberIn(std::string path, std::string key) {
    markerPath_ = std::move(path);
    markerText_ = MarkerText(key);
}

bool ShaderWarmup::Remembered() const {
    if (markerPath_.empty()) return false;
    std::ifstream in(markerPath_);
    std::string line;
    return std::getline(in, line) && line == markerText_;
}

void ShaderWarmup::Remember() const {
    if (markerPath_.empty()) return;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(markerPath_).parent_path(), error);
    std::ofstream(markerPath_) << markerText_ << '\n';
}

int ShaderWarmup::Start(SDL_Window* window, int helpers) {
    helpers = std::min(helpers, static_cast<int>(units_.size()));
    if (helpers <= 0 || !window || !threads_.empty()) return 0;
    window_ = window;
    windowContext_ = SDL_GL_GetCurrentContext();
    if (!windowContext_) return 0;
    std::stable_sort(units_.begin(), units_.end(), [](const Unit& a, const Unit& b) { return a.cost > b.cost; });

    // Same attributes as the window's, so the same pixel format: the driver compiles for the
    // formats it draws into.
    hidden_ = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1, 1,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!hidden_) {
        log::Line(fmt::format("shader warm-up left to the first frame: no hidden window ({})", SDL_GetError()));
        return 0;
    }
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
    for (int i = 0; i < helpers; ++i) {
        // A new context is made current on creation; sharing takes whichever is current, so
        // the window's goes back before each.
        SDL_GLContext context = SDL_GL_CreateContext(hidden_);
        SDL_GL_MakeCurrent(window_, windowContext_);
        if (!context) break;
        contexts_.push_back(context);
    }
    SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
    for (void* context : contexts_) {
        try {
            threads_.emplace_back([this, context] {
                if (SDL_GL_MakeCurrent(hidden_, context) != 0) return;
                runUnits();
                glFinish();
                SDL_GL_MakeCurrent(hidden_, nullptr);
            });
        } catch (const std::system_error& e) {
            log::Line(fmt::format("shader warm-up: no more helper threads ({})", e.what()));
            break;
        }
    }
    // Contexts no thread got are of no use.
    while (contexts_.size() > threads_.size()) {
        SDL_GL_DeleteContext(contexts_.back());
        contexts_.pop_back();
    }
    SDL_GL_MakeCurrent(window_, windowContext_);
    if (threads_.empty()) {
        SDL_DestroyWindow(hidden_);
        hidden_ = nullptr;
    }
    return static_cast<int>(threads_.size());
}

void ShaderWarmup::runUnits() {
    for (std::size_t i = next_++; i < units_.size(); i = next_++) RunUnit(units_[i]);
}

void ShaderWarmup::RunUnit(const Unit& unit) {
    for (const auto& draw : unit.draws) {
        // The compile happens when the draw is set up, whatever it covers; the empty scissor
        // keeps pipelines that fill the view by themselves (the sky) off the window's picture.
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, 0, 0);
        draw();
        ResetDrawState();
    }
}

void ShaderWarmup::Finish(bool drawRest) {
    if (units_.empty()) return;
    if (!threads_.empty()) {
        // What no helper has taken yet is drawn here, on the context that keeps it.
        if (drawRest)
            runUnits();
        else
            next_ = units_.size();
        for (std::thread& thread : threads_) thread.join();
        for (void* context : contexts_) SDL_GL_DeleteContext(context);
        SDL_GL_MakeCurrent(window_, windowContext_);
        SDL_DestroyWindow(hidden_);
        if (drawRest) Remember();
#if defined(__GLIBC__)
        // The helpers compiled on heaps of their own; give that memory back now rather than
        // carry it through the game.
        malloc_trim(0);
#endif
    }
    hidden_ = nullptr;
    threads_.clear();
    contexts_.clear();
    units_.clear();
    next_ = 0;
}

}  // namespace platform::desktop
