#include "platform/render/FramePlan.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/TrailRenderer.h"

namespace platform {

namespace {

// Objects smaller than this on screen (in pixels of radius) are not worth a draw.
constexpr float kMinPixelRadius = 0.6f;

Vec3 Rgb(const Color& c) { return {c.r, c.g, c.b}; }
Vec4 Rgba(const Color& c) { return {c.r, c.g, c.b, c.a}; }

float Smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

}  // namespace

bool FrameView::Visible(const Bounds& b) const {
    const Vec3 c = b.center, e = b.extents();
    for (const Vec4& p : planes) {
        const Vec3 n(p);
        if (glm::dot(n, c) + p.w + glm::dot(glm::abs(n), e) < 0) return false;
    }
    return true;
}


namespace {

// Whether the ground sheet covers the whole view: every corner ray of the view points down and
// meets the sheet inside its edges and short of the far clip. The rays in between then meet it
// inside the corners' hits, since a plane maps the view's rays onto a convex patch.
bool GroundFillsView(const FrameView& v, float farClip) {
    const float sheetY = v.groundHeight - 0.02f;
    if (v.cameraPos.y <= sheetY) return false;
    for (float sx : {-1.f, 1.f})
        for (float sy : {-1.f, 1.f}) {
            const Vec3 ray = v.forward + v.right * (sx * v.tanHalfX) + v.up * (sy * v.tanHalfY);
            if (ray.y >= -1e-4f) return false;
            const float t = (sheetY - v.cameraPos.y) / ray.y;
            const Vec3 hit = v.cameraPos + ray * t;
            // The clip is a plane at farClip along forward, and the ray is 1 along forward.
            if (t > farClip * 0.98f) return false;
            if (std::abs(hit.x - v.cameraPos.x) > v.groundHalfSize * 0.98f ||
                std::abs(hit.z - v.cameraPos.z) > v.groundHalfSize * 0.98f)
                return false;
        }
    return true;
}

// A sheet (a lawn, a road, a pavement) is far larger than its distance from the camera, so its
// centre says nothing of what it covers. Flat along one axis, it goes by how far the camera is
// from its plane: the pavement over the road over the lawn is drawn in that order, and each
// hides what lies under it before that is shaded.
float SheetDistance(const Bounds& b, const Vec3& camera) {
    int thin = 0;
    for (int a = 1; a < 3; ++a)
        if (b.size[a] < b.size[thin]) thin = a;
    const float next = std::min(b.size[(thin + 1) % 3], b.size[(thin + 2) % 3]);
    if (b.size[thin] <= next * 0.1f) return std::abs(camera[thin] - b.center[thin]);
    return glm::length(glm::clamp(camera, b.min(), b.max()) - camera);
}

}  // namespace

void FramePlanner::Plan(const Engine& engine, int width, int height, float drawnPerShown) {
    stats_ = {};
    planView(engine, width, height, drawnPerShown);
    collect(engine);
    sortBatches();
    planParticles(engine);
    planTrails(engine);
}

void FramePlanner::planView(const Engine& engine, int width, int height, float drawnPerShown) {
    view_ = FrameView{};
    FrameView& v = view_;
    v.width = std::max(1, width);
    v.height = std::max(1, height);
    v.time = engine.time().unscaledTime;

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
        v.lightDir[0] = glm::normalize(Vec3(0.4f, -0.8f, 0.45f));
        v.lightColor[0] = Vec3(1.f, 0.96f, 0.88f) * 0.85f;
        sunTotal = 1;
    }
    for (std::size_t i = 0; i < suns.size() && i < 2; ++i) {
        v.lightDir[i] = glm::normalize(suns[i]->direction());
        v.lightColor[i] = Rgb(suns[i]->color) * suns[i]->intensity * 0.85f;
        sunTotal +=
            suns[i]->intensity * (0.3f * suns[i]->color.r + 0.59f * suns[i]->color.g + 0.11f * suns[i]->color.b);
    }
    v.night = env.nightAmount >= 0
                  ? std::clamp(env.nightAmount, 0.f, 1.f)
                  : Smoothstep(0.25f, 0.8f, 1.f - std::min(sunTotal / std::max(env.dayIntensity, 1e-3f), 1.f));
    v.skyTop = glm::mix(Rgb(env.skyTop), Rgb(env.nightSkyTop), v.night);
    v.skyHorizon = glm::mix(Rgb(env.skyHorizon), Rgb(env.nightSkyHorizon), v.night);
    v.fogColor = v.skyHorizon;
    // Moonlight: the night keeps enough cool ambient that lit objects still read with their own
    // colours; the sky, the fog and the lit windows say that it is night.
    const float ambient = env.ambientIntensity * (1.f - env.nightAmbientDim * v.night);
    v.skyAmbient = glm::mix(Rgb(env.ambientSky), Rgb(env.nightAmbientSky), v.night) * ambient;
    v.groundAmbient = glm::mix(Rgb(env.ambientGround), Rgb(env.nightAmbientGround), v.night) * ambient;
    v.fogStart = env.fogStart;
    v.fogEnd = std::max(env.fogEnd, env.fogStart + 1.f);
    v.groundColor = Rgb(env.groundColor);
    v.groundHeight = env.groundHeight;
    v.drawGround = env.drawGround;

    // --- camera ---
    Camera* camera = Camera::main(engine);
    float fov = 60, nearClip = 0.3f, farClip = 1000;
    if (camera) {
        const Transform& t = camera->transform();
        const Quat q = t.rotation();
        v.cameraPos = t.position();
        v.right = q * Vec3(1, 0, 0);
        v.up = q * Vec3(0, 1, 0);
        v.forward = q * Vec3(0, 0, 1);
        v.view = camera->worldToCameraMatrix();
        fov = camera->fieldOfView;
        nearClip = std::max(camera->nearClipPlane, 0.01f);
        farClip = std::max(camera->farClipPlane, nearClip + 0.1f);
    } else {
        // No camera yet (a scene still loading): look at the origin from above and behind.
        v.cameraPos = {0, 20, -20};
        v.forward = glm::normalize(Vec3(0, -1, 1));
        v.right = {1, 0, 0};
        v.up = glm::cross(v.forward, v.right);
        v.view = glm::lookAt(v.cameraPos, v.cameraPos + v.forward, v.up);
    }
    const float aspect = static_cast<float>(v.width) / static_cast<float>(v.height);
    v.tanHalfY = std::tan(glm::radians(fov) * 0.5f);
    v.tanHalfX = v.tanHalfY * aspect;
    const float shownHeight = static_cast<float>(v.height) / (drawnPerShown > 0.f ? drawnPerShown : 1.f);
    v.pixelsPerUnitAtOne = shownHeight * 0.5f / v.tanHalfY;
    v.projection = glm::perspective(glm::radians(fov), aspect, nearClip, farClip);
    v.viewProjection = v.projection * v.view;
    // Culling stops where the fog has swallowed everything.
    const float cullFar = std::min(farClip, v.fogEnd * 1.05f);
    const Mat4 cull = glm::perspective(glm::radians(fov), aspect, nearClip, cullFar) * v.view;
    for (int i = 0; i < 3; ++i) {
        const Vec4 row3(cull[0][3], cull[1][3], cull[2][3], cull[3][3]);
        const Vec4 row(cull[0][i], cull[1][i], cull[2][i], cull[3][i]);
        v.planes[2 * i] = row3 + row;
        v.planes[2 * i + 1] = row3 - row;
    }
    for (Vec4& p : v.planes) p /= glm::length(Vec3(p));

    v.groundHalfSize = v.fogEnd * 1.1f + 20.f;
    v.skyHidden = v.drawGround && GroundFillsView(v, farClip);
}

void FramePlanner::collect(const Engine& engine) {
    for (std::uint32_t id : used_) {
        opaque_[id].instances.clear();
        opaque_[id].depth.clear();
    }
    used_.clear();
    transparent_.clear();
    shadowData_.clear();
    for (Renderer* r : engine.Active<Renderer>()) {
        if (r->destroyPending()) continue;
        addRenderer(*r);
    }
}


void FramePlanner::addRenderer(Renderer& r) {
    const FrameView& f = view_;
    const Mesh* mesh = r.drawMesh();
    if (!mesh || (mesh->empty() && r.parts.empty())) return;
    Bounds moved;
    const Bounds& bounds = r.drawTransform ? (moved = r.drawnBounds()) : r.worldBounds();
    const Vec3 toCenter = bounds.center - f.cameraPos;
    const float distance = glm::length(toCenter);
    const float radius = glm::length(bounds.extents());
    if (!f.Visible(bounds) || (distance > radius && radius * f.pixelsPerUnitAtOne / distance < kMinPixelRadius)) {
        ++stats_.culled;
        return;
    }

    DrawInstance inst;
    inst.model = r.drawTransform ? *r.drawTransform * r.transform().localToWorld() : r.transform().localToWorld();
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

    if (mesh->empty()) {  // a placeholder: only its parts show
        addParts(r, inst.model, distance);
        return;
    }
    const ShadingProgram program = mesh->options().shading;
    if (program == ShadingProgram::Soft) {
        addSoftBody(r, *mesh, inst, distance);
        if (!r.parts.empty()) addParts(r, inst.model, distance);
        return;
    }
    if (r.castShadows && !transparent && mesh->options().groundShadow && bounds.size.y < 12.f) addShadow(bounds, 0.42f);

    if (transparent) {
        transparent_.push_back({distance, program, mesh, inst});
    } else if (mesh->options().twoSided) {
        addOpaque(*mesh, inst, SheetDistance(bounds, f.cameraPos));
    } else {
        addOpaque(*mesh, inst, distance);
    }
    if (!r.parts.empty()) addParts(r, inst.model, distance);
}

void FramePlanner::addOpaque(const Mesh& mesh, const DrawInstance& instance, float distance) {
    const std::uint32_t id = mesh.id();
    if (id >= opaque_.size()) opaque_.resize(id + 1);
    Batch& batch = opaque_[id];
    if (batch.instances.empty()) {
        batch.mesh = &mesh;
        used_.push_back(id);
    }
    batch.instances.push_back(instance);
    batch.depth.push_back(distance);
}

void FramePlanner::addShadow(const Bounds& b, float strength) {
    const FrameView& f = view_;
    const float lift = b.min().y - f.groundHeight;
    const float fade = std::clamp(1.f - lift / std::max(2.f, b.size.y * 2.f), 0.f, 1.f);
    if (fade <= 0) return;
    // Offset a little away from the sun so the blob reads as cast, not painted on.
    const Vec3 sun = f.lightDir[0];
    const Vec2 shift = Vec2(sun.x, sun.z) * (0.15f * std::min(b.size.y, 3.f));
    shadowData_.push_back(
        {b.center.x + shift.x, b.center.z + shift.y, b.size.x * 0.62f + 0.08f, b.size.z * 0.62f + 0.08f});
    shadowData_.push_back({strength * fade * (1.f - 0.5f * f.night), f.groundHeight + 0.03f, 0, 0});
    ++stats_.shadows;
}

void FramePlanner::addSoftBody(Renderer& r, const Mesh& mesh, const DrawInstance& body, float distance) {
    ++stats_.softBodies;
    const Bounds& b = r.worldBounds();
    DrawInstance inst = body;
    inst.shape = r.shaderParams;
    inst.shape.y = Phase(inst.model);
    if (inst.emission.w < 0.5f) inst.emission.w = 0.75f;  // soft bodies always have a sheen
    const bool transparent = inst.color.a < 0.999f;
    if (transparent)
        transparent_.push_back({distance, ShadingProgram::Soft, &mesh, inst});
    else
        addOpaque(mesh, inst, distance);
    if (r.castShadows) addShadow(b, 0.5f);
}

void FramePlanner::addParts(const Renderer& r, const Mat4& model, float distance) {
    const Bounds& b = r.worldBounds();
    const float pixelRadius = glm::length(b.extents()) * view_.pixelsPerUnitAtOne / std::max(distance, 0.1f);
    const Mesh& sphere = *Mesh::Get(PrimitiveMesh::Sphere);
    for (const RenderPart& part : r.parts) {
        if (pixelRadius < part.minPixels) continue;
        DrawInstance p;
        p.model = glm::scale(glm::translate(model, part.offset), part.size);
        p.color = Rgba(part.color);
        p.emission = Vec4(0, 0, 0, part.gloss);
        p.shape = Vec4(0);
        // Just in front of the body, so that sorting never puts a part behind it.
        addOpaque(sphere, p, distance - 0.01f);
    }
}

float FramePlanner::Phase(const Mat4& model) { return Phase(Vec3(model[3])); }

float FramePlanner::Phase(const Vec3& worldPosition) {
    return std::fmod(std::abs(worldPosition.x * 1.7f + worldPosition.z * 2.3f), 6.2831f);
}

void FramePlanner::sortBatches() {
    // Every instance of the frame in one list: opaque batches sorted front to back, so early
    // depth rejection spares hidden pixels, then the transparent ones back to front.
    upload_.clear();
    ranges_.clear();
    std::vector<DrawRange>& ranges = ranges_;
    // By program, then by mesh in the order meshes were made, so draws come in a stable order.
    std::sort(used_.begin(), used_.end());
    static constexpr ShadingProgram kOrder[] = {ShadingProgram::Facade, ShadingProgram::Soft, ShadingProgram::Lit};
    for (ShadingProgram p : kOrder) {
        for (std::uint32_t id : used_) {
            Batch& batch = opaque_[id];
            if (batch.mesh->options().shading != p) continue;
            order_.clear();
            for (std::uint32_t i = 0; i < batch.instances.size(); ++i) order_.push_back({batch.depth[i], i});
            std::sort(order_.begin(), order_.end());
            const std::size_t first = upload_.size();
            for (const auto& [depth, i] : order_) upload_.push_back(batch.instances[i]);
            ranges.push_back({p, batch.mesh, first, batch.instances.size(), false});
        }
    }
    std::sort(transparent_.begin(), transparent_.end(),
              [](const SortedInstance& a, const SortedInstance& b) { return a.depth > b.depth; });
    for (std::size_t i = 0; i < transparent_.size();) {
        std::size_t j = i;
        const std::size_t first = upload_.size();
        while (j < transparent_.size() && transparent_[j].program == transparent_[i].program &&
               transparent_[j].mesh == transparent_[i].mesh) {
            upload_.push_back(transparent_[j].instance);
            ++j;
        }
        ranges.push_back({transparent_[i].program, transparent_[i].mesh, first, j - i, true});
        i = j;
    }
}

void FramePlanner::planParticles(const Engine& engine) {
    const FrameView& f = view_;
    // Two passes: camera-facing sprites, then flat spots on the ground.
    for (int pass = 0; pass < 2; ++pass) {
        const auto mode = pass == 0 ? ParticleRenderMode::Billboard : ParticleRenderMode::GroundDecal;
        auto& out = particleData_[pass];
        out.clear();
        for (const ParticleSystem* ps : engine.Active<ParticleSystem>()) {
            if (ps->renderMode != mode || ps->destroyPending()) continue;
            for (const Particle& p : ps->particles()) {
                Vec3 at = p.position;
                if (mode == ParticleRenderMode::GroundDecal) at.y = std::max(at.y, f.groundHeight + 0.04f);
                const float size = ps->SizeOf(p);
                const Bounds b{at, Vec3(size)};
                if (!f.Visible(b)) continue;
                out.push_back(Vec4(at, size));
                out.push_back(Rgba(ps->ColorOf(p)));
            }
        }
        stats_.particles += static_cast<int>(out.size() / 2);
    }
}

void FramePlanner::planTrails(const Engine& engine) {
    const FrameView& f = view_;
    trailData_.clear();
    auto push = [&](const Vec3& p, const Color& c, float side) {
        trailData_.insert(trailData_.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a, side});
    };
    for (const TrailRenderer* trail : engine.Active<TrailRenderer>()) {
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
            Vec3 side = trail->alignToGround ? glm::cross(Vec3(0, 1, 0), dir) : glm::cross(dir, f.cameraPos - here);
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
}

}  // namespace platform
