#pragma once
// Works out, on the CPU, what one frame of the 3D scene shows: the camera and its frustum, the
// two strongest suns and how far night has fallen, fog and ground, which renderers are in view
// and big enough to draw, their instances sorted for drawing, blob shadows, particle sprites
// and trail strips. A front-end only uploads the result and issues the draws, so another
// front-end (a phone build) reuses all of it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Mesh.h"

namespace platform {

class Engine;
class Renderer;

// Which of the front-end's shading programs draws an instance: the one its mesh asks for.
using ShadingProgram = MeshShading;

// The camera, lights and surroundings of the frame.
struct FrameView {
    int width = 1, height = 1;
    double time = 0;
    Mat4 view{1.f}, projection{1.f}, viewProjection{1.f};
    Vec3 cameraPos{0, 0, 0}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    float tanHalfY = 0.5f, tanHalfX = 0.5f;
    float pixelsPerUnitAtOne = 1;  // screen pixels covered by 1 m at 1 m distance
    std::array<Vec4, 6> planes{};  // culling frustum, normals inwards
    Vec3 lightDir[2]{{0, -1, 0}, {0, -1, 0}};
    Vec3 lightColor[2]{{0, 0, 0}, {0, 0, 0}};
    Vec3 skyAmbient{0.5f, 0.5f, 0.5f}, groundAmbient{0.3f, 0.3f, 0.3f};
    Vec3 skyTop{0.3f, 0.6f, 1.f}, skyHorizon{0.8f, 0.9f, 1.f}, fogColor{0.8f, 0.9f, 1.f};
    Vec3 groundColor{0.5f, 0.7f, 0.4f};
    float fogStart = 60, fogEnd = 220, night = 0, groundHeight = 0;
    bool drawGround = true;
    // The ground is one square sheet, this far from its centre (under the camera) to each edge,
    // just below groundHeight.
    float groundHalfSize = 0;
    // Every pixel of the view looks onto the ground sheet, so the sky has nothing to fill.
    bool skyHidden = false;

    bool Visible(const Bounds& b) const;
};

// Per-instance data, as the front-end streams it.
struct DrawInstance {
    Mat4 model;
    Vec4 color;
    Vec4 emission;  // rgb glow, w glossiness
    Vec4 shape;     // soft bodies: the renderer's shader parameters, y its phase
};

// A run of instances of one mesh drawn by one program. The mesh lives at least as long as
// the renderers that asked for it, so until the scene changes after the frame.
struct DrawRange {
    ShadingProgram program;
    const Mesh* mesh;
    std::size_t first, count;  // into instances()
    bool transparent;          // drawn after the opaque world, back to front
};

struct FramePlanStats {
    int culled = 0;  // renderers skipped as out of view or too small
    int softBodies = 0;
    int shadows = 0;
    int particles = 0;
};

class FramePlanner {
public:
    // The per-object phase given to soft bodies, from where the body stands.
    static float Phase(const Mat4& model);
    // The same, from where the model's origin lands (its matrix's translation).
    static float Phase(const Vec3& worldPosition);

    // Plans the engine's scene for a framebuffer of width x height pixels, drawnPerShown of
    // which stand for one pixel on screen (small things go by their size on screen).
    void Plan(const Engine& engine, int width, int height, float drawnPerShown = 1.f);

    const FrameView& view() const { return view_; }
    // Opaque ranges front to back within each mesh, then the transparent ones back to front.
    const std::vector<DrawInstance>& instances() const { return upload_; }
    const std::vector<DrawRange>& ranges() const { return ranges_; }
    // Blob shadows in pairs: (x, z, width, depth), (strength, height, -, -).
    const std::vector<Vec4>& shadows() const { return shadowData_; }
    // Particle sprites in pairs, (position, size) and colour: pass 0 faces the camera, pass 1
    // lies on the ground.
    const std::vector<Vec4>& particles(int pass) const { return particleData_[pass == 0 ? 0 : 1]; }
    // Trail triangles, 8 floats a vertex: position, colour, side (-1 or 1).
    const std::vector<float>& trails() const { return trailData_; }
    const FramePlanStats& stats() const { return stats_; }

private:
    struct Batch {
        const Mesh* mesh = nullptr;  // what this frame's instances draw
        std::vector<DrawInstance> instances;
        std::vector<float> depth;
    };
    struct SortedInstance {
        float depth;
        ShadingProgram program;
        const Mesh* mesh;
        DrawInstance instance;
    };

    void planView(const Engine& engine, int width, int height, float drawnPerShown);
    void collect(const Engine& engine);
    void addRenderer(Renderer& renderer);
    void addSoftBody(Renderer& renderer, const Mesh& mesh, const DrawInstance& body, float distance);
    void addOpaque(const Mesh& mesh, const DrawInstance& instance, float distance);
    void addShadow(const Bounds& bounds, float strength);
    void addParts(const Renderer& renderer, const Mat4& model, float distance);
    void sortBatches();
    void planParticles(const Engine& engine);
    void planTrails(const Engine& engine);

    FrameView view_;
    FramePlanStats stats_;
    std::vector<Batch> opaque_;        // by mesh id
    std::vector<std::uint32_t> used_;  // ids of the batches filled this frame
    std::vector<SortedInstance> transparent_;
    std::vector<DrawInstance> upload_;
    std::vector<DrawRange> ranges_;
    std::vector<std::pair<float, std::uint32_t>> order_;
    std::vector<Vec4> shadowData_;
    std::array<std::vector<Vec4>, 2> particleData_;
    std::vector<float> trailData_;
};

}  // namespace platform
