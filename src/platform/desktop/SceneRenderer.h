#pragma once
// Draws the 3D scene of an engine with OpenGL 3.3: the city, the slimes, shadows, sky, fog,
// see-through obstacles, trails and particle bursts.
//
// Everything is drawn instanced: one draw per mesh kind and pass, with each object's matrix
// and colours streamed per instance. Objects outside the view (or too small or too far to
// show) are culled on the CPU from their cached world bounds.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <epoxy/gl.h>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/render/RenderSettings.h"
#include "platform/desktop/GlUtil.h"
#include "platform/render/Mesh.h"

namespace platform {
class Engine;
class Camera;
class Renderer;
}  // namespace platform

namespace platform::desktop {

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;  // mesh instances drawn
    int culled = 0;     // renderers skipped as out of view
    int slimes = 0;
    int particles = 0;
    int shadows = 0;
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Needs a current OpenGL 3.3 context. False with a message when a shader fails.
    bool Init(std::string* error);
    // Draws the engine's scene into the current framebuffer of width x height pixels.
    void Render(const Engine& engine, int width, int height);

    const RenderStats& stats() const { return stats_; }

    // Per-instance data streamed to the GPU.
    struct Instance {
        Mat4 model;
        Vec4 color;
        Vec4 emission;  // rgb glow, w glossiness
        Vec4 shape;     // slimes: squash, phase, jiggle, run
    };

private:
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };
    enum class Program { Lit = 0, Building = 1, Slime = 2 };
    struct Batch {
        std::vector<Instance> instances;
        std::vector<float> depth;
    };
    struct SortedInstance {
        float depth;
        Program program;
        MeshKind kind;
        Instance instance;
    };
    struct Range {
        Program program;
        MeshKind kind;
        std::size_t first, count;  // instances in this frame's upload
        bool transparent;
    };
    struct Frame;  // per-frame camera, lights and environment

    void setSceneUniforms(ShaderProgram& program, const Frame& frame);
    void collect(const Frame& frame);
    void addRenderer(const Frame& frame, Renderer& renderer);
    void addSlime(const Frame& frame, Renderer& renderer, const Instance& body, float distance);
    void addShadow(const Frame& frame, const Bounds& bounds, float strength);
    void drawBatches(Frame& frame);
    void drawRange(const Range& range);
    void drawGround(const Frame& frame);
    void drawSky(const Frame& frame);
    void drawShadows(const Frame& frame);
    void drawTransparent(Frame& frame);
    void drawParticles(const Frame& frame);
    void drawTrails(const Frame& frame);
    ShaderProgram& program(Program p);

    bool ready_ = false;
    ShaderProgram lit_, building_, slime_, ground_, shadow_, sky_, particle_, trail_;
    std::array<GpuMesh, static_cast<std::size_t>(MeshKind::Count)> meshes_{};
    GLuint groundVao_ = 0, groundVbo_ = 0;
    GLuint emptyVao_ = 0, shadowVao_ = 0, particleVao_ = 0, trailVao_ = 0;
    StreamBuffer instanceStream_, shadowStream_, particleStream_, trailStream_;

    // Opaque batches by program and mesh kind; transparent instances sorted back to front.
    std::array<std::array<Batch, static_cast<std::size_t>(MeshKind::Count)>, 3> opaque_;
    std::vector<SortedInstance> transparent_;
    std::vector<Instance> upload_;
    std::vector<Range> ranges_;
    std::vector<std::pair<float, std::uint32_t>> order_;
    std::vector<Vec4> shadowData_;  // pairs: blob, (strength, height, -, -)
    std::vector<Vec4> particleData_;
    std::vector<float> trailData_;

    RenderStats stats_;
};

}  // namespace platform::desktop
