#include "platform/desktop/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/desktop/MeshGeometry.h"
#include "platform/desktop/Shaders.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/render/TrailRenderer.h"

namespace platform::desktop {

namespace {

constexpr std::size_t kKinds = static_cast<std::size_t>(MeshKind::Count);
constexpr GLsizei kInstanceStride = sizeof(SceneRenderer::Instance);
// Objects smaller than this on screen (in pixels of radius) are not worth a draw.
constexpr float kMinPixelRadius = 0.6f;

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
Vec4 Rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

float Smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

const int kOpenMouth = Animator::StringToHash("OpenMouth");
const int kRun = Animator::StringToHash("Run");

}  // namespace

struct SceneRenderer::Frame {
    const Engine* engine = nullptr;
    int width = 1, height = 1;
    double time = 0;
    Mat4 view{1.f}, projection{1.f}, viewProjection{1.f};
    Vec3 eye{0, 0, 0}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
    float tanHalfY = 0.5f, tanHalfX = 0.5f;
    float pixelsPerUnitAtOne = 1;  // screen pixels covered by 1 m at 1 m distance
    std::array<Vec4, 6> planes{};
    Vec3 lightDir[2]{{0, -1, 0}, {0, -1, 0}};
    Vec3 lightColor[2]{{0, 0, 0}, {0, 0, 0}};
    Vec3 skyAmbient{0.5f, 0.5f, 0.5f}, groundAmbient{0.3f, 0.3f, 0.3f};
    Vec3 skyTop{0.3f, 0.6f, 1.f}, skyHorizon{0.8f, 0.9f, 1.f}, fogColor{0.8f, 0.9f, 1.f};
    Vec3 groundColor{0.5f, 0.7f, 0.4f};
    float fogStart = 60, fogEnd = 220, night = 0, groundHeight = 0;
    bool drawGround = true;

    bool Visible(const Bounds& b) const {
        const Vec3 c = b.center, e = b.extents();
        for (const Vec4& p : planes) {
            const Vec3 n(p);
            if (glm::dot(n, c) + p.w + glm::dot(glm::abs(n), e) < 0) return false;
        }
        return true;
    }
};

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
    if (!ready_) return;
    for (GpuMesh& m : meshes_) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
    GLuint vaos[] = {groundVao_, emptyVao_, shadowVao_, particleVao_, trailVao_};
    glDeleteVertexArrays(5, vaos);
    glDeleteBuffers(1, &groundVbo_);
}

ShaderProgram& SceneRenderer::program(Program p) {
    switch (p) {
        case Program::Building: return building_;
        case Program::Slime: return slime_;
        case Program::Lit: break;
    }
    return lit_;
}

bool SceneRenderer::Init(std::string* error) {
    using namespace shaders;
    if (!lit_.Build("lit", kLitVertex, kLitFragment, error) ||
        !building_.Build("building", kBuildingVertex, kBuildingFragment, error) ||
        !slime_.Build("slime", kSlimeVertex, kSlimeFragment, error) ||
        !ground_.Build("ground", kGroundVertex, kGroundFragment, error) ||
        !shadow_.Build("shadow", kShadowVertex, kShadowFragment, error) ||
        !sky_.Build("sky", kSkyVertex, kSkyFragment, error) ||
        !particle_.Build("particle", kParticleVertex, kParticleFragment, error) ||
        !trail_.Build("trail", kTrailVertex, kTrailFragment, error))
        return false;

    instanceStream_.Create();
    shadowStream_.Create();
    particleStream_.Create();
    trailStream_.Create();

    for (std::size_t k = 0; k < kKinds; ++k) {
        const MeshGeometry g = MeshGeometry::Build(static_cast<MeshKind>(k));
        if (g.indices.empty()) continue;
        GpuMesh& m = meshes_[k];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.vertices.size() * sizeof(MeshVertex)), g.vertices.data(),
                     GL_STATIC_DRAW);
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(g.indices.size() * sizeof(std::uint32_t)),
                     g.indices.data(), GL_STATIC_DRAW);
        m.indexCount = static_cast<GLsizei>(g.indices.size());
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        for (GLuint a = 3; a <= 9; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    }

    // The ground: one quad scaled around the camera every frame.
    const float quad[] = {-1, 0, -1, 1, 0, -1, -1, 0, 1, 1, 0, 1};
    glGenVertexArrays(1, &groundVao_);
    glBindVertexArray(groundVao_);
    glGenBuffers(1, &groundVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, groundVbo_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);

    glGenVertexArrays(1, &emptyVao_);

    glGenVertexArrays(1, &shadowVao_);
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowStream_.id());
    for (GLuint a = 0; a < 2; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }

    glGenVertexArrays(1, &particleVao_);
    glBindVertexArray(particleVao_);
    for (GLuint a = 0; a < 2; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }

    glGenVertexArrays(1, &trailVao_);
    glBindVertexArray(trailVao_);
    for (GLuint a = 0; a < 3; ++a) glEnableVertexAttribArray(a);

    glBindVertexArray(0);
    ready_ = CheckGlErrors("SceneRenderer::Init");
    if (!ready_ && error) *error = "OpenGL reported an error while setting up the scene renderer";
    return ready_;
}

void SceneRenderer::setSceneUniforms(ShaderProgram& p, const Frame& f) {
    p.Use();
    p.Set("uViewProj", f.viewProjection);
    p.Set("uCameraPos", f.eye);
    p.SetArray("uLightDir", f.lightDir, 2);
    p.SetArray("uLightColor", f.lightColor, 2);
    p.Set("uSkyAmb", f.skyAmbient);
    p.Set("uGroundAmb", f.groundAmbient);
    p.Set("uFogStart", f.fogStart);
    p.Set("uFogEnd", f.fogEnd);
    p.Set("uFogColor", f.fogColor);
    p.Set("uTime", static_cast<float>(std::fmod(f.time, 1000.0)));
    p.Set("uNight", f.night);
}

void SceneRenderer::Render(const Engine& engine, int width, int height) {
    stats_ = {};
    if (!ready_) return;
    Frame f;
    f.engine = &engine;
    f.width = std::max(1, width);
    f.height = std::max(1, height);
    f.time = engine.time().unscaledTime;

    // --- environment ---
    const RenderSettings* settings = RenderSettings::Current(engine);
    static const RenderSettings defaults;
    const RenderSettings& env = settings ? *settings : defaults;

    // --- lights: the two strongest suns ---
    std::vector<const Light*> suns;
    for (const Light* l : engine.Active<Light>())
        if (l->type == LightType::Directional && !l->destroyPending()) suns.push_back(l);
    std::sort(suns.begin(), suns.end(), [](const Light* a, const Light* b) { return a->intensity > b->intensity; });
    float sunTotal = 0;
    if (suns.empty()) {
        f.lightDir[0] = glm::normalize(Vec3(0.4f, -0.8f, 0.45f));
        f.lightColor[0] = Vec3(1.f, 0.96f, 0.88f) * 0.85f;
        sunTotal = 1;
    }
    for (std::size_t i = 0; i < suns.size() && i < 2; ++i) {
        f.lightDir[i] = glm::normalize(suns[i]->direction());
        f.lightColor[i] = Rgb(suns[i]->color) * suns[i]->intensity * 0.85f;
        sunTotal += suns[i]->intensity * (0.3f * suns[i]->color.r + 0.59f * suns[i]->color.g + 0.11f * suns[i]->color.b);
    }
    f.night = env.nightAmount >= 0 ? std::clamp(env.nightAmount, 0.f, 1.f)
                                   : Smoothstep(0.25f, 0.8f, 1.f - std::min(sunTotal / std::max(env.dayIntensity, 1e-3f), 1.f));
    f.skyTop = glm::mix(Rgb(env.skyTop), Rgb(env.nightSkyTop), f.night);
    f.skyHorizon = glm::mix(Rgb(env.skyHorizon), Rgb(env.nightSkyHorizon), f.night);
    f.fogColor = f.skyHorizon;
    const float ambient = env.ambientIntensity * (1.f - 0.45f * f.night);
    f.skyAmbient = glm::mix(Rgb(env.ambientSky), Vec3(0.35f, 0.42f, 0.75f), f.night) * ambient;
    f.groundAmbient = glm::mix(Rgb(env.ambientGround), Vec3(0.2f, 0.2f, 0.3f), f.night) * ambient;
    f.fogStart = env.fogStart;
    f.fogEnd = std::max(env.fogEnd, env.fogStart + 1.f);
    f.groundColor = Rgb(env.groundColor);
    f.groundHeight = env.groundHeight;
    f.drawGround = env.drawGround;

    // --- camera ---
    Camera* camera = Camera::main(engine);
    float fov = 60, nearClip = 0.3f, farClip = 1000;
    if (camera) {
        const Transform& t = camera->transform();
        const Quat q = t.rotation();
        f.eye = t.position();
        f.right = q * Vec3(1, 0, 0);
        f.up = q * Vec3(0, 1, 0);
        f.forward = q * Vec3(0, 0, 1);
        f.view = camera->worldToCameraMatrix();
        fov = camera->fieldOfView;
        nearClip = std::max(camera->nearClipPlane, 0.01f);
        farClip = std::max(camera->farClipPlane, nearClip + 0.1f);
    } else {
        // No camera yet (a scene still loading): look at the origin from above and behind.
        f.eye = {0, 20, -20};
        f.forward = glm::normalize(Vec3(0, -1, 1));
        f.right = {1, 0, 0};
        f.up = glm::cross(f.forward, f.right);
        f.view = glm::lookAt(f.eye, f.eye + f.forward, f.up);
    }
    const float aspect = static_cast<float>(f.width) / static_cast<float>(f.height);
    f.tanHalfY = std::tan(glm::radians(fov) * 0.5f);
    f.tanHalfX = f.tanHalfY * aspect;
    f.pixelsPerUnitAtOne = static_cast<float>(f.height) * 0.5f / f.tanHalfY;
    f.projection = glm::perspective(glm::radians(fov), aspect, nearClip, farClip);
    f.viewProjection = f.projection * f.view;
    // Culling stops where the fog has swallowed everything.
    const float cullFar = std::min(farClip, f.fogEnd * 1.05f);
    const Mat4 cull = glm::perspective(glm::radians(fov), aspect, nearClip, cullFar) * f.view;
    for (int i = 0; i < 3; ++i) {
        const Vec4 row3(cull[0][3], cull[1][3], cull[2][3], cull[3][3]);
        const Vec4 row(cull[0][i], cull[1][i], cull[2][i], cull[3][i]);
        f.planes[2 * i] = row3 + row;
        f.planes[2 * i + 1] = row3 - row;
    }
    for (Vec4& p : f.planes) p /= glm::length(Vec3(p));

    collect(f);

    // --- draw ---
    glViewport(0, 0, f.width, f.height);
    glClearColor(f.fogColor.r, f.fogColor.g, f.fogColor.b, 1);
    glClearDepth(1.0);
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view flips handedness (the world is laid out x right, y up, z forward), so the
    // counter-clockwise faces of our meshes arrive clockwise on screen.
    glFrontFace(GL_CW);

    for (ShaderProgram* p : {&lit_, &building_, &slime_}) setSceneUniforms(*p, f);
    // Opaque first, front to back; the ground and sky after them only fill what is left.
    drawBatches(f);
    drawGround(f);
    drawSky(f);

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    drawShadows(f);
    drawTransparent(f);
    drawTrails(f);
    drawParticles(f);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(0);
    glUseProgram(0);
}

void SceneRenderer::collect(const Frame& f) {
    for (auto& perProgram : opaque_)
        for (Batch& b : perProgram) {
            b.instances.clear();
            b.depth.clear();
        }
    transparent_.clear();
    shadowData_.clear();
    for (Renderer* r : f.engine->Active<Renderer>()) {
        if (r->destroyPending()) continue;
        addRenderer(f, *r);
    }
}

void SceneRenderer::addRenderer(const Frame& f, Renderer& r) {
    const Mesh* mesh = r.drawMesh();
    if (!mesh) return;
    const MeshKind kind = mesh->kind;
    if (kind == MeshKind::SlimeEyes || kind == MeshKind::SlimeTongue) return;  // drawn with the body
    const Bounds& bounds = r.worldBounds();
    const Vec3 toCenter = bounds.center - f.eye;
    const float distance = glm::length(toCenter);
    const float radius = glm::length(bounds.extents());
    if (!f.Visible(bounds) || (distance > radius && radius * f.pixelsPerUnitAtOne / distance < kMinPixelRadius)) {
        ++stats_.culled;
        return;
    }

    Instance inst;
    inst.model = r.transform().localToWorld();
    const Material* material = r.sharedMaterial().get();
    if (material) {
        inst.color = Rgba(material->color);
        inst.emission = Vec4(Rgb(material->emission), material->glossiness);
    } else {
        inst.color = Vec4(0.8f, 0.8f, 0.8f, 1);
        inst.emission = Vec4(0, 0, 0, 0.2f);
    }
    inst.shape = Vec4(0);
    const bool transparent = (material && material->transparent) || inst.color.a < 0.999f;

    if (kind == MeshKind::SlimeBlob) {
        addSlime(f, r, inst, distance);
        return;
    }
    if (r.castShadows && !transparent && kind != MeshKind::Plane && kind != MeshKind::Quad &&
        kind != MeshKind::Building && bounds.size.y < 12.f)
        addShadow(f, bounds, 0.42f);

    const Program program = kind == MeshKind::Building ? Program::Building : Program::Lit;
    if (transparent) {
        transparent_.push_back({distance, program, kind, inst});
        return;
    }
    Batch& batch = opaque_[static_cast<std::size_t>(program)][static_cast<std::size_t>(kind)];
    batch.instances.push_back(inst);
    batch.depth.push_back(distance);
}

void SceneRenderer::addShadow(const Frame& f, const Bounds& b, float strength) {
    const float lift = b.min().y - f.groundHeight;
    const float fade = std::clamp(1.f - lift / std::max(2.f, b.size.y * 2.f), 0.f, 1.f);
    if (fade <= 0) return;
    // Offset a little away from the sun so the blob reads as cast, not painted on.
    const Vec3 sun = f.lightDir[0];
    const Vec2 shift = Vec2(sun.x, sun.z) * (0.15f * std::min(b.size.y, 3.f));
    shadowData_.push_back({b.center.x + shift.x, b.center.z + shift.y, b.size.x * 0.62f + 0.08f, b.size.z * 0.62f + 0.08f});
    shadowData_.push_back({strength * fade * (1.f - 0.5f * f.night), f.groundHeight + 0.03f, 0, 0});
    ++stats_.shadows;
}

void SceneRenderer::addSlime(const Frame& f, Renderer& r, const Instance& body, float distance) {
    ++stats_.slimes;
    auto* skinned = dynamic_cast<SkinnedMeshRenderer*>(&r);
    float mouth = skinned ? skinned->mouthOpen : 0.f;
    Vec2 look = skinned ? skinned->eyeLook : Vec2(0);
    float squash = skinned ? skinned->squash : 0.f;
    float jiggle = 0, run = 0;
    if (const Animator* anim = r.object().GetComponentInParent<Animator>(); anim && anim->isActiveAndEnabled()) {
        mouth = std::max(mouth, anim->GetBoolWeight(kOpenMouth));
        run = anim->GetBoolWeight(kRun);
        for (int layer = 0; layer < anim->layerCount(); ++layer)
            if (anim->currentStateName(layer) == "Jiggle") {
                const float t = anim->stateTime(layer);
                if (t < 1.1f) jiggle = std::max(jiggle, 1.f - t / 1.1f);
            }
    }
    const Bounds& b = r.worldBounds();
    Instance inst = body;
    // A phase per slime so they do not breathe in step.
    const float phase = std::fmod(std::abs(inst.model[3].x * 1.7f + inst.model[3].z * 2.3f), 6.2831f);
    inst.shape = Vec4(squash + mouth * 0.05f, phase, jiggle, run);
    if (inst.emission.w < 0.5f) inst.emission.w = 0.75f;  // jelly is always glossy
    const bool transparent = inst.color.a < 0.999f;
    if (transparent)
        transparent_.push_back({distance, Program::Slime, MeshKind::SlimeBlob, inst});
    else {
        Batch& batch = opaque_[static_cast<std::size_t>(Program::Slime)][static_cast<std::size_t>(MeshKind::SlimeBlob)];
        batch.instances.push_back(inst);
        batch.depth.push_back(distance);
    }
    if (r.castShadows) addShadow(f, b, 0.5f);

    if (skinned && !skinned->showFace) return;
    // A face too small to make out on screen is not worth its eight parts.
    const float pixelRadius = glm::length(b.extents()) * f.pixelsPerUnitAtOne / std::max(distance, 0.1f);
    if (pixelRadius < 7.f) return;
    // Face parts in the body's space: the face looks along +z.
    const Mat4& m = body.model;
    Batch& spheres = opaque_[static_cast<std::size_t>(Program::Lit)][static_cast<std::size_t>(MeshKind::Sphere)];
    auto part = [&](const Vec3& at, const Vec3& diameter, const Vec4& color, float gloss) {
        Instance p;
        p.model = glm::scale(glm::translate(m, at), diameter);
        p.color = color;
        p.emission = Vec4(0, 0, 0, gloss);
        p.shape = Vec4(0);
        spheres.instances.push_back(p);
        spheres.depth.push_back(distance - 0.01f);
    };
    const float blink = std::fmod(static_cast<float>(f.time) + inst.shape.y, 4.f) < 0.12f ? 0.15f : 1.f;
    const Vec2 pupil = glm::clamp(look, Vec2(-1), Vec2(1)) * Vec2(0.035f, 0.03f);
    for (float side : {-1.f, 1.f}) {
        // High on the front, so the eyes still peek over the top when seen from behind.
        const Vec3 eye(side * 0.165f, 0.6f, 0.36f);
        part(eye, Vec3(0.25f, 0.29f * blink, 0.17f), Vec4(1, 1, 1, 1), 0.6f);
        part(eye + Vec3(pupil.x, pupil.y, 0.065f), Vec3(0.13f, 0.15f * blink, 0.06f), Vec4(0.06f, 0.05f, 0.1f, 1), 0.9f);
        if (blink > 0.5f && pixelRadius > 18.f)
            part(eye + Vec3(pupil.x + 0.028f, pupil.y + 0.035f, 0.09f), Vec3(0.045f), Vec4(1.6f, 1.6f, 1.6f, 1), 0.f);
    }
    const float open = std::clamp(mouth, 0.f, 1.f);
    part({0, 0.33f - 0.02f * open, 0.47f}, Vec3(0.16f + 0.1f * open, 0.035f + 0.16f * open, 0.1f),
         Vec4(0.28f, 0.06f, 0.1f, 1), 0.3f);
    if (open > 0.05f)
        part({0, 0.3f - 0.04f * open, 0.49f}, Vec3(0.12f, 0.06f, 0.05f) * open, Vec4(1.f, 0.45f, 0.55f, 1), 0.5f);
}

void SceneRenderer::drawBatches(Frame& f) {
    // Gather every instance of the frame (opaque batches sorted front to back, so early depth
    // rejection spares hidden pixels; then the transparent ones back to front) into one
    // upload, then draw each range.
    upload_.clear();
    ranges_.clear();
    std::vector<Range>& ranges = ranges_;
    static constexpr Program kOrder[] = {Program::Building, Program::Slime, Program::Lit};
    for (Program p : kOrder) {
        for (std::size_t k = 0; k < kKinds; ++k) {
            Batch& batch = opaque_[static_cast<std::size_t>(p)][k];
            if (batch.instances.empty() || !meshes_[k].vao) continue;
            order_.clear();
            for (std::uint32_t i = 0; i < batch.instances.size(); ++i) order_.push_back({batch.depth[i], i});
            std::sort(order_.begin(), order_.end());
            const std::size_t first = upload_.size();
            for (const auto& [depth, i] : order_) upload_.push_back(batch.instances[i]);
            ranges.push_back({p, static_cast<MeshKind>(k), first, batch.instances.size(), false});
        }
    }
    std::sort(transparent_.begin(), transparent_.end(),
              [](const SortedInstance& a, const SortedInstance& b) { return a.depth > b.depth; });
    for (std::size_t i = 0; i < transparent_.size();) {
        std::size_t j = i;
        const std::size_t first = upload_.size();
        while (j < transparent_.size() && transparent_[j].program == transparent_[i].program &&
               transparent_[j].kind == transparent_[i].kind) {
            upload_.push_back(transparent_[j].instance);
            ++j;
        }
        if (meshes_[static_cast<std::size_t>(transparent_[i].kind)].vao)
            ranges.push_back({transparent_[i].program, transparent_[i].kind, first, j - i, true});
        i = j;
    }
    if (upload_.empty()) return;
    instanceStream_.Upload(upload_.data(), upload_.size() * sizeof(Instance));

    for (const Range& range : ranges)
        if (!range.transparent) drawRange(range);
    (void)f;
}

void SceneRenderer::drawRange(const Range& range) {
    const GpuMesh& mesh = meshes_[static_cast<std::size_t>(range.kind)];
    program(range.program).Use();
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceStream_.id());
    const std::size_t base = range.first * sizeof(Instance);
    auto at = [base](std::size_t offset) { return reinterpret_cast<void*>(base + offset); };
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(offsetof(Instance, model) + c * sizeof(Vec4)));
    glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(offsetof(Instance, color)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(offsetof(Instance, emission)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, kInstanceStride, at(offsetof(Instance, shape)));
    // Flat sheets are seen from both sides.
    const bool twoSided = range.kind == MeshKind::Plane || range.kind == MeshKind::Quad;
    if (twoSided) glDisable(GL_CULL_FACE);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(range.count));
    if (twoSided) glEnable(GL_CULL_FACE);
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(range.count);
}

void SceneRenderer::drawTransparent(Frame&) {
    for (const Range& range : ranges_)
        if (range.transparent) drawRange(range);
}

void SceneRenderer::drawGround(const Frame& f) {
    if (!f.drawGround) return;
    Vec3 lit = f.skyAmbient;
    for (int i = 0; i < 2; ++i) lit += f.lightColor[i] * std::max(-f.lightDir[i].y, 0.f);
    ground_.Use();
    ground_.Set("uViewProj", f.viewProjection);
    ground_.Set("uCameraPos", f.eye);
    ground_.Set("uFogStart", f.fogStart);
    ground_.Set("uFogEnd", f.fogEnd);
    ground_.Set("uFogColor", f.fogColor);
    ground_.Set("uGroundLit", f.groundColor * lit);
    ground_.Set("uGroundCenter", Vec3(f.eye.x, f.groundHeight - 0.02f, f.eye.z));
    ground_.Set("uGroundSize", f.fogEnd * 1.1f + 20.f);
    glBindVertexArray(groundVao_);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glEnable(GL_CULL_FACE);
    ++stats_.drawCalls;
}

void SceneRenderer::drawSky(const Frame& f) {
    sky_.Use();
    sky_.Set("uCamRight", f.right);
    sky_.Set("uCamUp", f.up);
    sky_.Set("uCamForward", f.forward);
    sky_.Set("uTanHalf", Vec2(f.tanHalfX, f.tanHalfY));
    sky_.Set("uSkyTop", f.skyTop);
    sky_.Set("uSkyHorizon", f.skyHorizon);
    sky_.Set("uSunDir", f.lightDir[0]);
    sky_.Set("uSunColor", f.lightColor[0]);
    sky_.Set("uNight", f.night);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    ++stats_.drawCalls;
}

void SceneRenderer::drawShadows(const Frame& f) {
    if (shadowData_.empty()) return;
    shadowStream_.Upload(shadowData_.data(), shadowData_.size() * sizeof(Vec4));
    shadow_.Use();
    shadow_.Set("uViewProj", f.viewProjection);
    shadow_.Set("uCameraPos", f.eye);
    shadow_.Set("uFogStart", f.fogStart);
    shadow_.Set("uFogEnd", f.fogEnd);
    glBindVertexArray(shadowVao_);
    glBindBuffer(GL_ARRAY_BUFFER, shadowStream_.id());
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(Vec4), nullptr);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(Vec4), reinterpret_cast<void*>(sizeof(Vec4)));
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.f, -4.f);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(shadowData_.size() / 2));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    ++stats_.drawCalls;
}

void SceneRenderer::drawParticles(const Frame& f) {
    // Two passes: camera-facing sprites, then flat spots on the ground.
    for (int pass = 0; pass < 2; ++pass) {
        const auto mode = pass == 0 ? ParticleRenderMode::Billboard : ParticleRenderMode::GroundDecal;
        particleData_.clear();
        for (const ParticleSystem* ps : f.engine->Active<ParticleSystem>()) {
            if (ps->renderMode != mode || ps->destroyPending()) continue;
            for (const Particle& p : ps->particles()) {
                Vec3 at = p.position;
                if (mode == ParticleRenderMode::GroundDecal) at.y = std::max(at.y, f.groundHeight + 0.04f);
                const float size = ps->SizeOf(p);
                const Bounds b{at, Vec3(size)};
                if (!f.Visible(b)) continue;
                particleData_.push_back(Vec4(at, size));
                particleData_.push_back(Rgba(ps->ColorOf(p)));
            }
        }
        if (particleData_.empty()) continue;
        stats_.particles += static_cast<int>(particleData_.size() / 2);
        particleStream_.Upload(particleData_.data(), particleData_.size() * sizeof(Vec4));
        particle_.Use();
        particle_.Set("uViewProj", f.viewProjection);
        particle_.Set("uAxisX", pass == 0 ? f.right : Vec3(1, 0, 0));
        particle_.Set("uAxisY", pass == 0 ? f.up : Vec3(0, 0, 1));
        glBindVertexArray(particleVao_);
        glBindBuffer(GL_ARRAY_BUFFER, particleStream_.id());
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(Vec4), nullptr);
        glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 2 * sizeof(Vec4), reinterpret_cast<void*>(sizeof(Vec4)));
        glDisable(GL_CULL_FACE);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(particleData_.size() / 2));
        glEnable(GL_CULL_FACE);
        ++stats_.drawCalls;
    }
}

void SceneRenderer::drawTrails(const Frame& f) {
    trailData_.clear();
    auto push = [&](const Vec3& p, const Color& c, float side) {
        trailData_.insert(trailData_.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a, side});
    };
    for (const TrailRenderer* trail : f.engine->Active<TrailRenderer>()) {
        const auto& pts = trail->points();
        if (pts.size() < 2 || trail->destroyPending()) continue;
        const float scale = trail->transform().lossyScale().x;
        std::vector<std::pair<Vec3, Vec3>> edges;  // left, right per point
        std::vector<Color> colors;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            const Vec3 here = pts[i].position;
            const Vec3 prev = pts[i == 0 ? 0 : i - 1].position;
            const Vec3 next = pts[i + 1 < pts.size() ? i + 1 : i].position;
            Vec3 dir = prev - next;
            if (glm::length(dir) < 1e-5f) dir = Vec3(0, 0, 1);
            dir = glm::normalize(dir);
            Vec3 side = trail->alignToGround ? glm::cross(Vec3(0, 1, 0), dir) : glm::cross(dir, f.eye - here);
            if (glm::length(side) < 1e-5f) side = Vec3(1, 0, 0);
            side = glm::normalize(side);
            const float t = std::clamp(trail->AgeOf(pts[i]) / std::max(trail->time, 1e-3f), 0.f, 1.f);
            const float half = trail->WidthAt(t) * 0.5f * scale;
            Vec3 at = here;
            if (trail->alignToGround) at.y = std::max(at.y, f.groundHeight) + 0.05f;
            edges.push_back({at - side * half, at + side * half});
            colors.push_back(trail->ColorAt(t));
        }
        for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
            push(edges[i].first, colors[i], -1);
            push(edges[i].second, colors[i], 1);
            push(edges[i + 1].first, colors[i + 1], -1);
            push(edges[i].second, colors[i], 1);
            push(edges[i + 1].second, colors[i + 1], 1);
            push(edges[i + 1].first, colors[i + 1], -1);
        }
    }
    if (trailData_.empty()) return;
    trailStream_.Upload(trailData_.data(), trailData_.size() * sizeof(float));
    trail_.Use();
    trail_.Set("uViewProj", f.viewProjection);
    glBindVertexArray(trailVao_);
    glBindBuffer(GL_ARRAY_BUFFER, trailStream_.id());
    const GLsizei stride = 8 * sizeof(float);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
    glVertexAttribPointer(2, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(7 * sizeof(float)));
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1.f, -8.f);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(trailData_.size() / 8));
    glDisable(GL_POLYGON_OFFSET_FILL);
    glEnable(GL_CULL_FACE);
    ++stats_.drawCalls;
}

}  // namespace platform::desktop
