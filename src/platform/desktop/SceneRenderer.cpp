/*
 * Draws the 3D world of a frame with OpenGL. Render has the planner turn the engine's state into a
 * view, instance records and draw ranges, streams those to the GPU, then draws solid meshes,
 * ground and sky, followed by the blended shadows, see-through meshes, trails and particles. Init
 * must have succeeded first, since ready_ gates both Render and AddWarmups. Mesh buffers are made
 * on first use, kept by mesh id and freed by the destructor. The draws depend on shared GL state:
 * helpers change it briefly and put it back, so the order of calls matters.
 */
#include "platform/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>

#include "platform/Engine.h"
#include "platform/desktop/GlTarget.h"
#include "platform/desktop/ShaderWarmup.h"
#include "platform/desktop/Shaders.h"

namespace platform::desktop {

namespace {

constexpr GLsizei kInstanceStride = sizeof(DrawInstance);

// Vertex layouts and pass states, shared by the drawing and the shader warm-up so that the
// pipelines warmed are the ones drawn.

// A mesh's own attributes from its buffer (bound), and the per-instance ones switched on.
void MeshLayout() {
    // glVertexAttribPointer records the buffer bound at that moment in the current vertex array.
    // Attributes 0 to 2 therefore keep reading the mesh's buffer after InstanceLayout has pointed
    // the others at a different one.
    const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
    // Locations 3 to 9 are only enabled here; their pointers come from InstanceLayout, which must
    // run before the draw. A divisor of 1 makes them advance once per instance instead of once per
    // vertex.
    for (GLuint a = 3; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
}

// The per-instance attributes from the bound buffer, starting at byte base.
void InstanceLayout(std::size_t base) {
    // All ranges share one instance buffer and the draw call takes no first instance, so a range's
    // start is moved into the attribute offsets.
    auto at = [base](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
    // The model matrix takes four locations, one Vec4 each: c = 2 feeds location 5 from two Vec4s
    // past the start of model.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                              at(offsetof(DrawInstance, model) + c * sizeof(Vec4)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(offsetof(DrawInstance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(offsetof(DrawInstance, emission)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(offsetof(DrawInstance, shape)));
}

// Expects the ground's buffer to be bound: tightly packed positions of three floats, with no
// instancing.
void GroundLayout() {
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
}

// Quads placed per instance: shadows (a centre and size, then a strength) and particles.
void InstancedQuadsOn() {
    // Both attributes advance per instance, so the four corners of a quad receive the same values
    // and only the vertex number tells them apart.
    for (GLuint a = 0; a < 2; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
}
// A record is two Vec4s, but only the first two floats of the second are read. The stride still
// has to skip the whole pair.
void ShadowLayout() {
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(Vec4), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(Vec4), reinterpret_cast<void*>(sizeof(Vec4)));
}
// Same two-Vec4 record as the shadows, with all eight floats in use.
void ParticleLayout() {
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(Vec4), nullptr);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(Vec4), reinterpret_cast<void*>(sizeof(Vec4)));
}

// No divisor here: trails are plain triangles whose attributes advance per vertex.
void TrailsOn() {
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);
}
// A vertex is 8 floats, split 3 + 4 + 1 and starting at floats 0, 3 and 7. drawTrails divides by
// the same 8 to count vertices, so the two must change together.
void TrailLayout() {
    const GLsizei stride = 8 * sizeof(float);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(7 * sizeof(float)));
}

// Solid things: depth tested and written, back faces culled.
void OpaqueState() {
    glEnable(GL_DEPTH_TEST);
    // With LEQUAL a fragment exactly at the cleared depth of 1 still passes; LESS would reject it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view flips handedness (the world is laid out x right, y up, z forward), so the
    // counter-clockwise faces of our meshes arrive clockwise on screen.
    glFrontFace(GL_CW);
}

// See-through things over the solid ones: blended, depth tested but not written.
void BlendedState() {
    // Sets only what differs from OpaqueState, so it has to run after it: depth testing and
    // culling carry over. An alpha of 0.25 gives a quarter of the new colour over three quarters
    // of what is there.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Without depth writes a see-through surface cannot hide another one drawn later behind it.
    glDepthMask(GL_FALSE);
}

}  // namespace

// Every pipeline the scene is drawn with: its program, the pass it is drawn in, and the state
// its draws change and put back within that pass. The draws take that state from here and the
// shader warm-up draws every row once, so the pipelines warmed are the ones drawn and a new
// draw state is one new row.
struct ScenePipeline {
    // Either marks pipelines used in both passes; they are warmed once with each pass's state.
    enum class Pass { Solid, Blended, Either };
    // These values index rows, so the table's entries must stay in this order, and a new one goes
    // before kCount.
    enum Row { kLit, kBuilding, kSoft, kGround, kSky, kShadow, kTrail, kParticle, kCount };

    // A pointer to member lets one static table name programs that belong to a particular
    // renderer; AddWarmups applies it to its own object.
    ShaderProgram SceneRenderer::*program;
    // The sources: their size stands for what the compile costs.
    const char* vertex;
    const char* fragment;
    Pass pass;
    bool bothSides = false;                   // back faces drawn too
    bool noDepthWrite = false;                // in the solid pass: depth tested, not written
    float offsetFactor = 0, offsetUnits = 0;  // pulled towards the camera unless both are 0
    // The vertex setup and a draw that covers nothing, on the warm-up's zero buffers.
    void (*warmDraw)(WarmupVertices& zeros) = nullptr;

    // Only declared here, because the struct is still incomplete at this point and an array of it
    // cannot be defined yet.
    static const ScenePipeline rows[kCount];

    bool offset() const { return offsetFactor != 0 || offsetUnits != 0; }
    // Assumes the pass's defaults: culling on, polygon offset off and, for noDepthWrite rows,
    // depth writes on. Nothing is saved, so entering from another state would make Leave restore
    // the wrong one.
    void Enter() const {
        if (bothSides) glDisable(GL_CULL_FACE);
        if (noDepthWrite) glDepthMask(GL_FALSE);
        if (offset()) {
            glEnable(GL_POLYGON_OFFSET_FILL);
            // The factor scales with the surface's slope and the units are the smallest depth
            // steps. Negative values bring the surface nearer, so a decal lying on the ground wins
            // the depth test against it.
            glPolygonOffset(offsetFactor, offsetUnits);
        }
    }
    void Leave() const {
        if (offset()) glDisable(GL_POLYGON_OFFSET_FILL);
        // This turns depth writes on outright, which is why noDepthWrite belongs to solid rows: in
        // the blended pass it would leave them on for the draws that follow.
        if (noDepthWrite) glDepthMask(GL_TRUE);
        if (bothSides) glEnable(GL_CULL_FACE);
    }
};

namespace {

// Meshes: solid and see-through, as drawRange draws them.
void WarmMesh(WarmupVertices& zeros) {
    MeshLayout();
    // The instance buffer must be bound between the two layout calls, since each takes its
    // pointers from the buffer bound when it runs.
    zeros.BindInstances();
    InstanceLayout(0);
    glDrawElementsInstanced(GL_TRIANGLES, 3, GL_UNSIGNED_INT, nullptr, 1);
}

}  // namespace

// Entries follow the order of Row. The three mesh rows leave bothSides off because drawRange
// switches culling per mesh and does not use Enter. The sources must be the ones Init builds each
// program from, or the cost would be measured on the wrong text.
const ScenePipeline ScenePipeline::rows[kCount] = {
    {.program = &SceneRenderer::lit_,
     .vertex = shaders::kLitVertex,
     .fragment = shaders::kLitFragment,
     .pass = Pass::Either,
     .warmDraw = WarmMesh},
    {.program = &SceneRenderer::building_,
     .vertex = shaders::kBuildingVertex,
     .fragment = shaders::kBuildingFragment,
     .pass = Pass::Either,
     .warmDraw = WarmMesh},
    {.program = &SceneRenderer::soft_,
     .vertex = shaders::kSoftVertex,
     .fragment = shaders::kSoftFragment,
     .pass = Pass::Either,
     .warmDraw = WarmMesh},
    {.program = &SceneRenderer::ground_,
     .vertex = shaders::kGroundVertex,
     .fragment = shaders::kGroundFragment,
     .pass = Pass::Solid,
     .bothSides = true,
     .warmDraw =
         [](WarmupVertices&) {
             GroundLayout();
             glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
         }},
    {.program = &SceneRenderer::sky_,
     .vertex = shaders::kSkyVertex,
     .fragment = shaders::kSkyFragment,
     .pass = Pass::Solid,
     .bothSides = true,
     .noDepthWrite = true,
     .warmDraw = [](WarmupVertices&) { glDrawArrays(GL_TRIANGLES, 0, 3); }},
    {.program = &SceneRenderer::shadow_,
     .vertex = shaders::kShadowVertex,
     .fragment = shaders::kShadowFragment,
     .pass = Pass::Blended,
     .bothSides = true,
     .offsetFactor = -1.f,
     .offsetUnits = -4.f,
     .warmDraw =
         [](WarmupVertices& zeros) {
             InstancedQuadsOn();
             zeros.BindInstances();
             ShadowLayout();
             glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, 1);
         }},
    {.program = &SceneRenderer::trail_,
     .vertex = shaders::kTrailVertex,
     .fragment = shaders::kTrailFragment,
     .pass = Pass::Blended,
     .bothSides = true,
     .offsetFactor = -1.f,
     .offsetUnits = -8.f,
     .warmDraw =
         [](WarmupVertices&) {
             // BindInstances is not needed here: the attributes are per vertex and read the buffer
             // already bound, as the ground's do.
             TrailsOn();
             TrailLayout();
             glDrawArrays(GL_TRIANGLES, 0, 3);
         }},
    {.program = &SceneRenderer::particle_,
     .vertex = shaders::kParticleVertex,
     .fragment = shaders::kParticleFragment,
     .pass = Pass::Blended,
     .bothSides = true,
     .warmDraw =
         [](WarmupVertices& zeros) {
             InstancedQuadsOn();
             zeros.BindInstances();
             ParticleLayout();
             glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, 1);
         }},
};

SceneRenderer::SceneRenderer() = default;

// Deleting GL objects needs the context they were made in to be current, so the renderer has to go
// before its window's context does.
SceneRenderer::~SceneRenderer() {
    if (!ready_) return;
    for (auto& [id, m] : meshes_) {
        // A mesh that was empty when first uploaded has an entry whose names are all 0.
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
    GLuint vaos[] = {groundVao_, emptyVao_, shadowVao_, particleVao_, trailVao_};
    // The count must match the array above.
    glDeleteVertexArrays(5, vaos);
    glDeleteBuffers(1, &groundVbo_);
}

ShaderProgram& SceneRenderer::program(ShadingProgram p) {
    switch (p) {
        case ShadingProgram::Facade: return building_;
        case ShadingProgram::Soft: return soft_;
        case ShadingProgram::Lit: break;
    }
    // Lit lands here, and so does any value without a case of its own.
    return lit_;
}

// The builds are chained with ||, so the first failure ends Init before any buffer is created and
// before ready_ is set.
bool SceneRenderer::Init(std::string* error) {
    using namespace shaders;
    if (!lit_.Build("lit", kLitVertex, kLitFragment, error) ||
        !building_.Build("building", kBuildingVertex, kBuildingFragment, error) ||
        !soft_.Build("soft body", kSoftVertex, kSoftFragment, error) ||
        !ground_.Build("ground", kGroundVertex, kGroundFragment, error) ||
        !shadow_.Build("shadow", kShadowVertex, kShadowFragment, error) ||
        !sky_.Build("sky", kSkyVertex, kSkyFragment, error) ||
        !particle_.Build("particle", kParticleVertex, kParticleFragment, error) ||
        !trail_.Build("trail", kTrailVertex, kTrailFragment, error))
        return false;

    // The streams come before the vertex arrays because the shadow one binds its stream's buffer
    // below.
    instanceStream_.Create();
    shadowStream_.Create();
    particleStream_.Create();
    trailStream_.Create();

    // The primitives up front, so the first frame does not stall on them.
    for (int k = 0; k < static_cast<int>(PrimitiveMesh::Count); ++k) upload(*Mesh::Get(static_cast<PrimitiveMesh>(k)));

    // The ground: one quad scaled around the camera every frame.
    const float quad[] = {-1, 0, -1, 1, 0, -1, -1, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &groundVao_);
    glBindVertexArray(groundVao_);
    glGenBuffers(1, &groundVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, groundVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    // The ground's buffer never changes, so its pointers are recorded once here and drawGround
    // only binds the vertex array.
    GroundLayout();

    // The sky reads no attributes, but a core profile context still refuses to draw without a
    // vertex array bound.
    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &shadowVao_);
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowStream_.id());
    // Only the enables and divisors are stored now. The pointers are set at each draw, after the
    // upload; particles and trails work the same way.
    InstancedQuadsOn();

    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    InstancedQuadsOn();

    glGenVertexArrays(1, &trailVao_);
    glBindVertexArray(trailVao_);
    TrailsOn();

    // Unbound so that later attribute calls cannot alter the trail's vertex array by accident.
    glBindVertexArray(0);
    // Any GL error found here leaves the renderer not ready, and Render then draws nothing.
    ready_ = CheckGlErrors("SceneRenderer::Init");
    if (!ready_ && error) *error = "OpenGL reported an error while setting up the scene renderer";
    return ready_;
}

// Call it after Init, as the program ids are read here. The eight rows give eleven warm-ups: two
// for each of the three mesh programs and one for each of the other five.
void SceneRenderer::AddWarmups(ShaderWarmup& warmup) const {
    if (!ready_) return;
    for (const ScenePipeline& row : ScenePipeline::rows) {
        const GLuint id = (this->*row.program).id();
        // Source length is a rough measure of compile time.
        const std::size_t cost = std::strlen(row.vertex) + std::strlen(row.fragment);
        for (bool blended : {false, true}) {
            // Skips the pass a row is not drawn in: with blended false the Blended rows drop out,
            // with blended true the Solid ones, and Either passes both times.
            if (row.pass == (blended ? ScenePipeline::Pass::Solid : ScenePipeline::Pass::Blended)) continue;
            warmup.Add({id,
                        [id, blended, &row] {
                            OpaqueState();
                            if (blended) BlendedState();
                            glUseProgram(id);
                            WarmupVertices zeros;
                            row.Enter();
                            row.warmDraw(zeros);
                        },
                        cost});
        }
    }
}

// Uniforms stay with their program, so setting them once per frame is enough for every range
// drawRange draws with it. Ground, sky, shadows, trails and particles set their own in their draw
// methods.
void SceneRenderer::setSceneUniforms(ShaderProgram& p, const FrameView& f) {
    p.Use();
    p.Set("uViewProj", f.viewProjection);
    p.Set("uCameraPos", f.cameraPos);
    p.SetArray("uLightDir", f.lightDir, 2);
    p.SetArray("uLightColor", f.lightColor, 2);
    p.Set("uSkyAmb", f.skyAmbient);
    p.Set("uGroundAmb", f.groundAmbient);
    p.Set("uFogStart", f.fogStart);
    p.Set("uFogEnd", f.fogEnd);
    p.Set("uFogColor", f.fogColor);
    // Wrapped while still a double: as a float a large time would lose the fine steps between
    // frames. 3601.25 becomes 601.25, and a shader's clock jumps back to 0 every 1000 seconds.
    p.Set("uTime", static_cast<float>(std::fmod(f.time, 1000.0)));
    p.Set("uNight", f.night);
}

void SceneRenderer::Render(const Engine& engine, int width, int height, float drawnPerShown) {
    // Cleared before the ready check, so a frame that draws nothing reports zeros instead of the
    // previous frame's counts.
    stats_ = {};
    if (!ready_) return;
    // Must come first: the view, instances, ranges, shadows, particles and trails read below are
    // all this call's results.
    planner_.Plan(engine, width, height, drawnPerShown);
    const FrameView& f = planner_.view();
    const FramePlanStats& planned = planner_.stats();
    stats_.culled = planned.culled;
    stats_.softBodies = planned.softBodies;
    stats_.shadows = planned.shadows;
    stats_.particles = planned.particles;

    // --- draw ---
    glViewport(0, 0, f.width, f.height);
    glClearColor(f.fogColor.r, f.fogColor.g, f.fogColor.b, 1);
    gl_target::ClearDepth(1.f);
    // glClear obeys the depth mask, so with writes off the old depth values would survive the
    // clear.
    glDepthMask(GL_TRUE);
    // No colour clear: the sky fills every pixel nothing else covers, or the ground covers all.
    glClear(GL_DEPTH_BUFFER_BIT);
    OpaqueState();

    for (ShaderProgram* p : {&lit_, &building_, &soft_}) setSceneUniforms(*p, f);
    // Opaque first, front to back; the ground and sky after them only fill what is left.
    drawBatches();
    drawGround(f);
    if (!f.skyHidden) drawSky(f);

    // From here on nothing writes depth, so where see-through things overlap the order of these
    // calls decides which ends up on top.
    BlendedState();
    drawShadows(f);
    drawTransparent();
    drawTrails(f);
    drawParticles(f);
    // Later drawing starts with depth writes on, blending and culling off, and no vertex array or
    // program bound. The depth test itself stays enabled.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    glUseProgram(0);
}

void SceneRenderer::drawBatches() {
    const auto& instances = planner_.instances();
    if (instances.empty()) return;
    // One upload serves both passes. drawTransparent reads the same buffer later in the frame, so
    // nothing may refill instanceStream_ in between.
    instanceStream_.Upload(instances.data(), instances.size() * sizeof(DrawInstance));
    for (const DrawRange& range : planner_.ranges())
        if (!range.transparent) drawRange(range);
}

const SceneRenderer::GpuMesh& SceneRenderer::upload(const Mesh& source) {
    // The mesh id is the key, and an entry is filled only when it is first added. Geometry changed
    // later under the same id would not reach the GPU.
    auto [it, added] = meshes_.try_emplace(source.id());
    GpuMesh& m = it->second;
    // An empty mesh keeps its entry with a vao of 0, which drawRange takes as nothing to draw.
    if (!added || source.empty()) return m;
    const MeshGeometry& g = source.geometry();
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(MeshVertex)), g.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &m.ibo);
    // The index buffer binding is stored in the vertex array, so it is made while that is bound.
    // The vertex buffer stays on its own target for MeshLayout below.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indices.size() * sizeof(std::uint32_t)),
                 g.indices.data(), GL_STATIC_DRAW);
    m.indexCount = static_cast<GLsizei>(g.indices.size());
    MeshLayout();
    glBindVertexArray(0);
    return m;
}

void SceneRenderer::drawRange(const DrawRange& range) {
    // Usually just a lookup; a mesh seen for the first time is uploaded here, in the middle of the
    // frame.
    const GpuMesh& mesh = upload(*range.mesh);
    if (!mesh.vao) return;
    program(range.program).Use();
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceStream_.id());
    // Set again for every range, because a mesh's vertex array remembers the last range drawn with
    // it. A range with first = 40 starts 40 records into the stream.
    InstanceLayout(range.first * sizeof(DrawInstance));
    // Flat sheets are seen from both sides.
    const bool twoSided = range.mesh->options().twoSided;
    if (twoSided) glDisable(GL_CULL_FACE);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(range.count));
    // Culling is on in both passes when this is called, so turning it back on restores the state.
    if (twoSided) glEnable(GL_CULL_FACE);
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(range.count);
}

void SceneRenderer::drawTransparent() {
    // Ranges are drawn in the planner's order, which matters for blending as no depth is written.
    for (const DrawRange& range : planner_.ranges())
        if (range.transparent) drawRange(range);
}

void SceneRenderer::drawGround(const FrameView& f) {
    if (!f.drawGround) return;
    // The ground is flat and faces up, so its lighting is one colour worked out here. A light's
    // share is -lightDir.y: a direction with y = -0.5 adds half its colour, while one pointing
    // upwards is cut to 0.
    Vec3 lit = f.skyAmbient;
    for (int i = 0; i < 2; ++i) lit += f.lightColor[i] * std::max(-f.lightDir[i].y, 0.f);
    ground_.Use();
    ground_.Set("uViewProj", f.viewProjection);
    ground_.Set("uCameraPos", f.cameraPos);
    ground_.Set("uFogStart", f.fogStart);
    ground_.Set("uFogEnd", f.fogEnd);
    ground_.Set("uFogColor", f.fogColor);
    ground_.Set("uGroundLit", f.groundColor * lit);
    // Follows the camera in x and z, and sits 0.02 under the ground height so that flat things
    // placed at that height do not flicker against it.
    ground_.Set("uGroundCenter", Vec3(f.cameraPos.x, f.groundHeight - 0.02f, f.cameraPos.z));
    ground_.Set("uGroundSize", f.groundHalfSize);
    glBindVertexArray(groundVao_);
    const ScenePipeline& state = ScenePipeline::rows[ScenePipeline::kGround];
    state.Enter();
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    state.Leave();
    ++stats_.drawCalls;
}

void SceneRenderer::drawSky(const FrameView& f) {
    sky_.Use();
    sky_.Set("uCamRight", f.right);
    sky_.Set("uCamUp", f.up);
    sky_.Set("uCamForward", f.forward);
    sky_.Set("uTanHalf", Vec2(f.tanHalfX, f.tanHalfY));
    sky_.Set("uSkyTop", f.skyTop);
    sky_.Set("uSkyHorizon", f.skyHorizon);
    // The first light doubles as the sun seen in the sky.
    sky_.Set("uSunDir", f.lightDir[0]);
    sky_.Set("uSunColor", f.lightColor[0]);
    sky_.Set("uNight", f.night);
    const ScenePipeline& state = ScenePipeline::rows[ScenePipeline::kSky];
    state.Enter();
    glBindVertexArray(emptyVao_);
    // Three vertices with no buffer behind them: the shader has only the vertex number to place
    // them by.
    glDrawArrays(GL_TRIANGLES, 0, 3);
    state.Leave();
    ++stats_.drawCalls;
}

void SceneRenderer::drawShadows(const FrameView& f) {
    const auto& shadowData_ = planner_.shadows();
    if (shadowData_.empty()) return;
    shadowStream_.Upload(shadowData_.data(), shadowData_.size() * sizeof(Vec4));
    shadow_.Use();
    shadow_.Set("uViewProj", f.viewProjection);
    shadow_.Set("uCameraPos", f.cameraPos);
    shadow_.Set("uFogStart", f.fogStart);
    shadow_.Set("uFogEnd", f.fogEnd);
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowStream_.id());
    ShadowLayout();
    const ScenePipeline& state = ScenePipeline::rows[ScenePipeline::kShadow];
    state.Enter();
    // Two Vec4s make one shadow, so 12 entries draw 6 quads.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadowData_.size() / 2));
    state.Leave();
    ++stats_.drawCalls;
}

void SceneRenderer::drawParticles(const FrameView& f) {
    // Pass 0 holds particles that face the camera, spanned by its right and up vectors; pass 1
    // holds those lying flat in the x-z plane.
    for (int pass = 0; pass < 2; ++pass) {
        const auto& data = planner_.particles(pass);
        if (data.empty()) continue;
        // Both passes share this stream, so the first has to be drawn before the second is
        // uploaded.
        particleStream_.Upload(data.data(), data.size() * sizeof(Vec4));
        particle_.Use();
        particle_.Set("uViewProj", f.viewProjection);
        particle_.Set("uAxisX", pass == 0 ? f.right : Vec3(1, 0, 0));
        particle_.Set("uAxisY", pass == 0 ? f.up : Vec3(0, 0, 1));
        glBindVertexArray(particleVao_);
        glBindBuffer(GL_ARRAY_BUFFER, particleStream_.id());
        ParticleLayout();
        const ScenePipeline& state = ScenePipeline::rows[ScenePipeline::kParticle];
        state.Enter();
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(data.size() / 2));
        state.Leave();
        ++stats_.drawCalls;
    }
}

void SceneRenderer::drawTrails(const FrameView& f) {
    const auto& trailData_ = planner_.trails();
    if (trailData_.empty()) return;
    trailStream_.Upload(trailData_.data(), trailData_.size() * sizeof(float));
    trail_.Use();
    trail_.Set("uViewProj", f.viewProjection);
    glBindVertexArray(trailVao_);
    glBindBuffer(GL_ARRAY_BUFFER, trailStream_.id());
    TrailLayout();
    const ScenePipeline& state = ScenePipeline::rows[ScenePipeline::kTrail];
    state.Enter();
    // Eight floats make a vertex: 48 floats are 6 vertices, or two triangles.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(trailData_.size() / 8));
    state.Leave();
    ++stats_.drawCalls;
}

}  // namespace platform::desktop
