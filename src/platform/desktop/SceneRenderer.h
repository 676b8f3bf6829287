#pragma once
// Draws the 3D scene of an engine with OpenGL 3.3 from the frame the FramePlanner works out:
// the city, the characters, shadows, sky, fog, see-through obstacles, trails and particles.
//
// Everything is drawn instanced: one draw per mesh kind and pass, with each object's matrix
// and colours streamed per instance.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/desktop/Gl.h"

#include "platform/Math.h"
#include "platform/desktop/GlUtil.h"
#include "platform/render/FramePlan.h"
#include "platform/render/Mesh.h"

namespace platform {
class Engine;
class Camera;
class Renderer;
}  // namespace platform

namespace platform::desktop {

class ShaderWarmup;

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;  // mesh instances drawn
    int culled = 0;     // renderers skipped as out of view
    int softBodies = 0;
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
    // drawnPerShown: how many of these pixels stand for one pixel on screen (below 1 when the
    // picture is stretched over the window), so small things are kept or left out by their
    // size on screen, not in the picture.
    void Render(const Engine& engine, int width, int height, float drawnPerShown = 1.f);

    const RenderStats& stats() const { return stats_; }
    // Hands every pipeline the scene is drawn with to the warm-up (after Init).
    void AddWarmups(ShaderWarmup& warmup) const;

private:
    // The table of the scene's pipelines and their draw states (SceneRenderer.cpp).
    friend struct ScenePipeline;

    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
    };

    void setSceneUniforms(ShaderProgram& program, const FrameView& frame);
    void drawBatches();
    void drawRange(const DrawRange& range);
    const GpuMesh& upload(const Mesh& mesh);
    void drawGround(const FrameView& frame);
    void drawSky(const FrameView& frame);
    void drawShadows(const FrameView& frame);
    void drawTransparent();
    void drawParticles(const FrameView& frame);
    void drawTrails(const FrameView& frame);
    ShaderProgram& program(ShadingProgram p);

    FramePlanner planner_;
    bool ready_ = false;
    ShaderProgram lit_, building_, soft_, ground_, shadow_, sky_, particle_, trail_;
    // Uploaded meshes by mesh id, each the first time it is drawn. Meshes are made once and
    // live as long as the game, so the uploads are kept until the renderer goes.
    std::unordered_map<std::uint32_t, GpuMesh> meshes_;
    GLuint groundVao_ = 0, groundVbo_ = 0;
    GLuint emptyVao_ = 0, shadowVao_ = 0, particleVao_ = 0, trailVao_ = 0;
    StreamBuffer instanceStream_, shadowStream_, particleStream_, trailStream_;

    RenderStats stats_;
};

}  // namespace platform::desktop
