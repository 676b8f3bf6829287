#include "arena/SlimeLook.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/Camera.h"
#include "platform/render/FramePlan.h"

namespace game {

namespace {
using platform::Color;
using platform::Vec2;
using platform::Vec3;

// The wobble after a gulp plays in this animator state, fading over its length.
constexpr const char* kJiggleState = "Jiggle";
// Faces smaller than this on screen (pixels of radius) are not drawn; the eyes' glints need more.
constexpr float kFacePixels = 7.f;
constexpr float kGlintPixels = 18.f;
// In the body's space: where a swallowed thing sits in the open mouth, where it ends up
// inside, the body's radius, and the top of its head.
constexpr Vec3 kMouthPoint(0, 0.3f, 0.48f);
constexpr Vec3 kInsidePoint(0, 0.36f, 0);
constexpr float kBodyRadius = 0.5f;
constexpr Vec3 kHeadTop(0, 0.8f, 0);
// The mouth opens this fast when a swallow begins.
constexpr float kMouthOpenSeconds = 0.12f;

float Ease(float t) {
    t = std::clamp(t, 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

Vec3 At(const platform::Mat4& m, const Vec3& p) { return Vec3(m * platform::Vec4(p, 1)); }

// Scales by k about the point p.
platform::Mat4 ScaleAbout(const Vec3& p, float k) {
    return glm::translate(glm::scale(glm::translate(platform::Mat4(1.f), p), Vec3(k)), -p);
}
}  // namespace

const platform::ClassInfo& SlimeLook::StaticClass() {
    static const platform::ClassInfo info = platform::ClassBuilder<SlimeLook>("SlimeLook", &platform::Behaviour::StaticClass())
                                                .Field("squash", &SlimeLook::squash)
                                                .Field("mouthOpen", &SlimeLook::mouthOpen)
                                                .Field("showFace", &SlimeLook::showFace)
                                                .Build();
    return info;
}

float SlimeLook::MouthAt(const SwallowLook& look, float t) {
    const float closing = std::max(look.swallowSinkSeconds * 0.5f, 1e-3f);
    const float closeFrom = look.swallowReachSeconds + look.swallowSinkSeconds - closing;
    return Ease(t / kMouthOpenSeconds) * (1.f - Ease((t - closeFrom) / closing));
}

platform::Mat4 SlimeLook::SwallowDraw(const SwallowLook& look, float t, const Vec3& centre, float radius,
                                      const platform::Mat4& body) {
    if (radius <= 1e-5f) return platform::Mat4(1.f);
    const float bodyRadius = kBodyRadius * glm::length(Vec3(body[0]));
    const float reach = Ease(look.swallowReachSeconds > 0 ? t / look.swallowReachSeconds : 1.f);
    const float sink = Ease(look.swallowSinkSeconds > 0 ? (t - look.swallowReachSeconds) / look.swallowSinkSeconds : 1.f);
    // Never drawn bigger than it is: a thing already small enough only travels.
    const float inMouth = std::min(radius, look.swallowMouthFit * bodyRadius);
    const float inside = std::min(inMouth, look.swallowInsideFit * bodyRadius);
    const Vec3 to = glm::mix(glm::mix(centre, At(body, kMouthPoint), reach), At(body, kInsidePoint), sink);
    const float drawn = glm::mix(glm::mix(radius, inMouth, reach), inside, sink);
    return glm::translate(platform::Mat4(1.f), to - centre) * ScaleAbout(centre, drawn / radius);
}

void SlimeLook::OnStart() {
    animator_ = object().GetComponentInParent<platform::Animator>();
    body_ = object().GetComponent<platform::SkinnedMeshRenderer>();
    openMouth_ = platform::Animator::StringToHash("OpenMouth");
    run_ = platform::Animator::StringToHash("Run");
}

void SlimeLook::OnLateUpdate() {
    platform::SkinnedMeshRenderer* body = body_.get();
    if (!body) return;
    // The body's whole matrix is only needed while something is swallowed or the crown is
    // shrunk; the face's phase needs only where the body stands.
    const float gulp = drawSwallowed();
    capCrown();
    float mouth = std::max(mouthOpen, gulp), jiggle = 0, stride = 0;
    if (const platform::Animator* anim = animator_.get(); anim && anim->isActiveAndEnabled()) {
        mouth = std::max(mouth, anim->GetBoolWeight(openMouth_));
        stride = anim->GetBoolWeight(run_);
        for (int layer = 0; layer < anim->layerCount(); ++layer)
            if (anim->IsInState(layer, kJiggleState))
                jiggle = std::max(jiggle, 1.f - std::clamp(anim->normalizedTime(layer), 0.f, 1.f));
    }
    // The body reaches up around what it swallows, then settles.
    body->shaderParams = platform::Vec4(squash + mouth * 0.05f - gulp * swallowLook.swallowStretch, 0.f, jiggle, stride);
    const float phase = platform::FramePlanner::Phase(transform().position());
    if (showFace)
        placeFace(*body, mouth, phase);
    else {
        body->parts.clear();
        faceParts_ = 0;
    }
}

void SlimeLook::OnDisable() {
    // Another skin takes over: what this one drew squeezed or shrunk is drawn as it is again.
    for (auto& s : swallowed_)
        for (auto& r : s.renderers)
            if (auto* renderer = r.get()) renderer->drawTransform.reset();
    swallowed_.clear();
    if (auto* c = crown.get()) c->drawTransform.reset();
}

float SlimeLook::drawSwallowed() {
    const double now = engine().time().time;
    std::erase_if(swallowed_, [](const Swallowed& s) { return !s.thing.get(); });
    if (platform::SceneObject* anchor = swallowAnchor.get()) {
        for (const auto& child : anchor->children()) {
            if (!child) continue;
            const bool known = std::any_of(swallowed_.begin(), swallowed_.end(),
                                           [&](const Swallowed& s) { return s.thing.get() == child.get(); });
            if (known) continue;
            Swallowed s;
            s.thing = child.get();
            s.since = now;
            for (auto* r : child->GetComponentsInChildren<platform::Renderer>(true)) s.renderers.emplace_back(r);
            swallowed_.push_back(std::move(s));
        }
    }
    float gulp = 0;
    for (auto& s : swallowed_) {
        // The thing's own bounding sphere, as its shrinking and travel leave it this frame.
        bool any = false;
        Vec3 lo(0), hi(0);
        for (auto& r : s.renderers) {
            const platform::Renderer* renderer = r.get();
            if (!renderer || !renderer->isActiveAndEnabled() || !renderer->drawMesh()) continue;
            const platform::Bounds& b = renderer->worldBounds();
            lo = any ? glm::min(lo, b.min()) : b.min();
            hi = any ? glm::max(hi, b.max()) : b.max();
            any = true;
        }
        const float t = static_cast<float>(now - s.since);
        gulp = std::max(gulp, MouthAt(swallowLook, t));
        if (!any) continue;
        const platform::Mat4 draw = SwallowDraw(swallowLook, t, (lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f,
                                                transform().localToWorld());
        for (auto& r : s.renderers)
            if (auto* renderer = r.get()) renderer->drawTransform = draw;
    }
    return gulp;
}

void SlimeLook::capCrown() {
    platform::Renderer* c = crown.get();
    if (!c) return;
    c->drawTransform.reset();
    // Only the leader wears its crown: the others need no camera looked up.
    if (!c->object().activeInHierarchy() || swallowLook.crownMaxScreenShare <= 0) return;
    const platform::Camera* camera = platform::Camera::main(engine());
    if (!camera) return;
    // How much of the screen's height the crown's box covers, its depth seen from above included.
    const platform::Bounds& b = c->worldBounds();
    float low = 1e9f, high = -1e9f;
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 sign((corner & 1) ? 1.f : -1.f, (corner & 2) ? 1.f : -1.f, (corner & 4) ? 1.f : -1.f);
        const Vec3 at = camera->WorldToViewportPoint(b.center + sign * b.extents());
        if (at.z <= 0) return;
        low = std::min(low, at.y);
        high = std::max(high, at.y);
    }
    const float share = high - low;
    // Shrunk about the top of the head, so a smaller crown also sits down onto it.
    if (share > swallowLook.crownMaxScreenShare)
        c->drawTransform =
            ScaleAbout(At(transform().localToWorld(), kHeadTop), swallowLook.crownMaxScreenShare / share);
}

void SlimeLook::placeFace(platform::Renderer& body, float mouth, float phase) {
    auto& parts = body.parts;
    const float now = static_cast<float>(engine().time().unscaledTime);
    const float blink = std::fmod(now + phase, 4.f) < 0.12f ? 0.15f : 1.f;
    const Vec2 pupil = glm::clamp(eyeLook, Vec2(-1), Vec2(1)) * Vec2(0.035f, 0.03f);
    const float open = std::clamp(mouth, 0.f, 1.f);
    // The face is the same from frame to frame until the eyes blink or look elsewhere or the
    // mouth moves; it is built again only then.
    const FaceKey key{blink, pupil.x, pupil.y, open};
    if (faceParts_ > 0 && parts.size() == faceParts_ && std::memcmp(&key, &faceKey_, sizeof key) == 0) return;
    faceKey_ = key;
    parts.clear();
    // In the body's space: the face looks along +z.
    auto part = [&](const Vec3& at, const Vec3& diameter, const Color& color, float gloss, float minPixels) {
        parts.push_back({at, diameter, color, gloss, minPixels});
    };
    for (float side : {-1.f, 1.f}) {
        // High on the front, so the eyes still peek over the top when seen from behind.
        const Vec3 eye(side * 0.165f, 0.6f, 0.36f);
        part(eye, Vec3(0.25f, 0.29f * blink, 0.17f), Color(1, 1, 1, 1), 0.6f, kFacePixels);
        part(eye + Vec3(pupil.x, pupil.y, 0.065f), Vec3(0.13f, 0.15f * blink, 0.06f), Color(0.06f, 0.05f, 0.1f, 1), 0.9f,
             kFacePixels);
        if (blink > 0.5f)
            part(eye + Vec3(pupil.x + 0.028f, pupil.y + 0.035f, 0.09f), Vec3(0.045f), Color(1.6f, 1.6f, 1.6f, 1), 0.f,
                 kGlintPixels);
    }
    // On the waist, where the body bulges furthest: sitting any deeper, the body covers it.
    part({0, 0.3f - 0.02f * open, 0.545f}, Vec3(0.16f + 0.14f * open, 0.035f + 0.2f * open, 0.11f),
         Color(0.28f, 0.06f, 0.1f, 1), 0.3f, kFacePixels);
    if (open > 0.05f)
        part({0, 0.27f - 0.04f * open, 0.575f}, Vec3(0.12f, 0.06f, 0.05f) * open, Color(1.f, 0.45f, 0.55f, 1), 0.5f,
             kFacePixels);
    faceParts_ = parts.size();
}

}  // namespace game
