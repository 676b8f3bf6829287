#include "arena/SlimeLook.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ClassInfo.h"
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
    static const platform::ClassInfo info =
        platform::ClassBuilder<SlimeLook>("SlimeLook", &platform::Behaviour::StaticClass())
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
    const float sink =
        Ease(look.swallowSinkSeconds > 0 ? (t - look.swallowReachSeconds) / look.swallowSinkSeconds : 1.f);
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
    body->shaderParams =
        platform::Vec4(squash + mouth * 0.05f - gulp * swallowLook.swallowStretch, 0.f, jiggle, stride);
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
        const platform::Mat4 draw =
            SwallowDraw(swallowLook, t, (lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f, transform().localToWorld());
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
    AddFace(parts, eyeStyle, accent, blink, pupil, open);
    parts.insert(parts.end(), pattern.begin(), pattern.end());
    faceParts_ = parts.size();
}

void SlimeLook::AddFace(std::vector<platform::RenderPart>& parts, EyeStyle style, const Color& accent, float blink,
                        Vec2 pupil, float open) {
    // In the body's space: the face looks along +z.
    auto part = [&](const Vec3& at, const Vec3& diameter, const Color& color, float gloss, float minPixels) {
        parts.push_back({at, diameter, color, gloss, minPixels});
    };
    const Color white(1, 1, 1, 1), ink(0.06f, 0.05f, 0.1f, 1), glint(1.6f, 1.6f, 1.6f, 1);
    // High on the front, so the eyes still peek over the top when seen from behind.
    auto eye = [&](const Vec3& at, float size, float lid, const Color& iris, float pupilSize) {
        part(at, Vec3(0.25f, 0.29f * lid, 0.17f) * size, white, 0.6f, kFacePixels);
        part(at + Vec3(pupil.x, pupil.y - 0.02f * (1.f - lid), 0.065f * size),
             Vec3(0.13f, 0.15f * lid, 0.06f) * size * pupilSize, iris, 0.9f, kFacePixels);
        if (blink > 0.5f)
            part(at + Vec3(pupil.x + 0.028f * size, pupil.y + 0.035f * size * lid, 0.09f * size), Vec3(0.045f) * size,
                 glint, 0.f, kGlintPixels);
    };
    switch (style) {
        case EyeStyle::Round:
            for (float side : {-1.f, 1.f}) eye({side * 0.165f, 0.6f, 0.36f}, 1.f, blink, ink, 1.f);
            break;
        case EyeStyle::Sleepy:
            // Heavy lids: half-shut eyes that sit a little lower.
            for (float side : {-1.f, 1.f}) eye({side * 0.165f, 0.57f, 0.38f}, 1.f, blink * 0.45f, ink, 1.f);
            break;
        case EyeStyle::Angry:
            for (float side : {-1.f, 1.f}) {
                eye({side * 0.165f, 0.58f, 0.37f}, 0.95f, blink * 0.8f, ink, 1.1f);
                // A brow that drops towards the nose, in two steps.
                part({side * 0.2f, 0.72f, 0.36f}, Vec3(0.14f, 0.045f, 0.08f), ink, 0.3f, kFacePixels);
                part({side * 0.1f, 0.69f, 0.4f}, Vec3(0.12f, 0.05f, 0.08f), ink, 0.3f, kFacePixels);
            }
            break;
        case EyeStyle::Happy:
            for (float side : {-1.f, 1.f}) {
                eye({side * 0.165f, 0.6f, 0.36f}, 1.f, blink, ink, 1.f);
                part({side * 0.29f, 0.42f, 0.39f}, Vec3(0.12f, 0.06f, 0.06f), Color(1.f, 0.45f, 0.55f, 1), 0.2f,
                     kFacePixels);
            }
            break;
        case EyeStyle::Cyclops: eye({0, 0.6f, 0.37f}, 1.5f, blink, Color(0.15f, 0.5f, 0.1f, 1), 1.f); break;
        case EyeStyle::Star:
            for (float side : {-1.f, 1.f}) {
                const Vec3 at(side * 0.165f, 0.6f, 0.36f);
                eye(at, 1.05f, blink, Color(0.12f, 0.2f, 0.55f, 1), 1.2f);
                if (blink > 0.5f)  // a four-pointed sparkle in the pupil
                    for (const Vec3& arm : {Vec3(0.07f, 0.014f, 0.01f), Vec3(0.014f, 0.08f, 0.01f)})
                        part(at + Vec3(pupil.x, pupil.y, 0.11f), arm,
                             Color(accent.r * 1.5f, accent.g * 1.5f, accent.b * 1.5f, 1), 0.f, kGlintPixels);
            }
            break;
        case EyeStyle::Heart:
            for (float side : {-1.f, 1.f}) {
                const Vec3 at(side * 0.165f, 0.6f, 0.36f);
                part(at, Vec3(0.25f, 0.29f * blink, 0.17f), white, 0.6f, kFacePixels);
                // Two lobes over a point: a heart for a pupil.
                const Color red(0.9f, 0.1f, 0.25f, 1);
                const Vec3 p = at + Vec3(pupil.x, pupil.y, 0.07f);
                for (float lobe : {-1.f, 1.f})
                    part(p + Vec3(lobe * 0.03f, 0.02f * blink, 0), Vec3(0.08f, 0.08f * blink, 0.05f), red, 0.8f,
                         kFacePixels);
                part(p + Vec3(0, -0.025f * blink, 0), Vec3(0.06f, 0.07f * blink, 0.05f), red, 0.8f, kFacePixels);
            }
            break;
        case EyeStyle::Visor:
            // One dark band across both eyes with a glowing slit.
            part({0, 0.6f, 0.37f}, Vec3(0.58f, 0.2f, 0.2f), Color(0.08f, 0.09f, 0.12f, 1), 0.95f, kFacePixels);
            part({pupil.x * 2.f, 0.6f + pupil.y, 0.47f}, Vec3(0.36f, 0.05f * blink, 0.03f),
                 Color(accent.r * 1.4f, accent.g * 1.4f, accent.b * 1.4f, 1), 0.f, kFacePixels);
            break;
    }
    // On the waist, where the body bulges furthest: sitting any deeper, the body covers it.
    part({0, 0.3f - 0.02f * open, 0.545f}, Vec3(0.16f + 0.14f * open, 0.035f + 0.2f * open, 0.11f),
         Color(0.28f, 0.06f, 0.1f, 1), 0.3f, kFacePixels);
    if (open > 0.05f)
        part({0, 0.27f - 0.04f * open, 0.575f}, Vec3(0.12f, 0.06f, 0.05f) * open, Color(1.f, 0.45f, 0.55f, 1), 0.5f,
             kFacePixels);
}

namespace {

// A point on the body's surface, pushed out by `lift`: t runs from the top (0) to the base (1)
// as the body's own profile does, and turn is the angle about y from the front (+z).
Vec3 OnBody(float t, float turn, float lift) {
    const float phi = 3.14159265f * t;
    const float y = std::cos(phi);
    const float radius = 0.5f * std::sin(phi) * (1.f + 0.1f * (1.f - y * y)) + lift;
    const float height = (y >= 0 ? 0.34f + 0.46f * y : 0.34f + 0.34f * y) + lift * y;
    return {radius * std::sin(turn), height, radius * std::cos(turn)};
}

// Fixed scatter in 0..1, the same for every slime and every run.
float Scatter(int i, int salt) {
    const std::uint32_t h = static_cast<std::uint32_t>(i * 73856093) ^ static_cast<std::uint32_t>(salt * 19349663);
    return static_cast<float>((h * 2654435761u) >> 8) / static_cast<float>(1u << 24);
}

}  // namespace

std::vector<platform::RenderPart> SlimeLook::PatternParts(BodyPattern pattern, const Color& color) {
    std::vector<platform::RenderPart> parts;
    constexpr float kPi = 3.14159265f;
    // Pattern details are small: drawn only while the slime is big enough on screen.
    constexpr float kPatternPixels = 14.f;
    auto dot = [&](float t, float turn, const Vec3& size, const Color& c, float gloss = 0.5f) {
        parts.push_back({OnBody(t, turn, 0.01f), size, c, gloss, kPatternPixels});
    };
    const Color glow(color.r * 1.5f, color.g * 1.5f, color.b * 1.5f, 1);
    // The front from the eyes up is the face's: patterns keep to the sides, the back and the top.
    auto clearOfFace = [](float t, float turn) {
        const float front = std::abs(std::remainder(turn, 2 * kPi));
        return !(front < 0.9f && t > 0.15f && t < 0.45f) && !(front < 0.5f && t >= 0.45f);
    };
    switch (pattern) {
        case BodyPattern::Plain: break;
        case BodyPattern::Spots:
            for (int i = 0; i < 14; ++i) {
                const float t = 0.12f + 0.36f * Scatter(i, 1), turn = 2 * kPi * Scatter(i, 2);
                if (!clearOfFace(t, turn)) continue;
                const float size = 0.1f + 0.06f * Scatter(i, 3);
                dot(t, turn, Vec3(size, size * 0.8f, size), color);
            }
            break;
        case BodyPattern::Stripes:
            // Flat beads close enough to run together into bands.
            for (float t : {0.2f, 0.34f, 0.48f})
                for (int i = 0; i < 22; ++i) {
                    const float turn = 2 * kPi * static_cast<float>(i) / 22.f;
                    if (clearOfFace(t, turn)) dot(t, turn, Vec3(0.15f, 0.045f, 0.15f), color);
                }
            break;
        case BodyPattern::Stars:
            for (int i = 0; i < 9; ++i) {
                const float t = 0.1f + 0.4f * Scatter(i, 4), turn = 2 * kPi * Scatter(i, 5);
                if (!clearOfFace(t, turn)) continue;
                dot(t, turn, Vec3(0.1f, 0.025f, 0.1f), glow, 0.f);
                dot(t, turn, Vec3(0.025f, 0.1f, 0.025f), glow, 0.f);
            }
            break;
        case BodyPattern::Gradient:
            // A frosted cap over the top of the head, fading out in two steps.
            parts.push_back({{0, 0.77f, -0.02f}, Vec3(0.62f, 0.1f, 0.62f), color, 0.8f, kPatternPixels});
            for (int i = 0; i < 12; ++i) {
                const float turn = 2 * kPi * static_cast<float>(i) / 12.f;
                if (clearOfFace(0.22f, turn)) dot(0.22f, turn, Vec3(0.14f, 0.08f, 0.14f), color, 0.8f);
            }
            break;
        case BodyPattern::Glitter:
            for (int i = 0; i < 22; ++i) {
                const float t = 0.08f + 0.45f * Scatter(i, 6), turn = 2 * kPi * Scatter(i, 7);
                if (clearOfFace(t, turn)) dot(t, turn, Vec3(0.04f), glow, 0.f);
            }
            break;
        case BodyPattern::Checker:
            for (int row = 0; row < 3; ++row)
                for (int i = 0; i < 14; ++i) {
                    if ((i + row) % 2) continue;
                    const float t = 0.2f + 0.12f * static_cast<float>(row);
                    const float turn = 2 * kPi * (static_cast<float>(i) + 0.5f) / 14.f;
                    if (clearOfFace(t, turn)) dot(t, turn, Vec3(0.17f, 0.1f, 0.17f), color, 0.7f);
                }
            break;
        case BodyPattern::Swirl:
            for (int i = 0; i < 26; ++i) {
                const float k = static_cast<float>(i) / 25.f;
                const float t = 0.06f + 0.46f * k, turn = kPi + 4.f * kPi * k;
                if (clearOfFace(t, turn)) dot(t, turn, Vec3(0.09f + 0.04f * k), color);
            }
            break;
    }
    return parts;
}

}  // namespace game
