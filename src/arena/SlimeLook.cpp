#include "arena/SlimeLook.h"

#include <algorithm>
#include <cmath>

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
}  // namespace

const platform::ClassInfo& SlimeLook::StaticClass() {
    static const platform::ClassInfo info = platform::ClassBuilder<SlimeLook>("SlimeLook", &platform::Behaviour::StaticClass())
                                                .Field("squash", &SlimeLook::squash)
                                                .Field("mouthOpen", &SlimeLook::mouthOpen)
                                                .Field("showFace", &SlimeLook::showFace)
                                                .Build();
    return info;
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
    float mouth = mouthOpen, jiggle = 0, stride = 0;
    if (const platform::Animator* anim = animator_.get(); anim && anim->isActiveAndEnabled()) {
        mouth = std::max(mouth, anim->GetBoolWeight(openMouth_));
        stride = anim->GetBoolWeight(run_);
        for (int layer = 0; layer < anim->layerCount(); ++layer)
            if (anim->currentStateName(layer) == kJiggleState)
                jiggle = std::max(jiggle, 1.f - std::clamp(anim->normalizedTime(layer), 0.f, 1.f));
    }
    body->shaderParams = platform::Vec4(squash + mouth * 0.05f, 0.f, jiggle, stride);
    const float phase = platform::FramePlanner::Phase(transform().localToWorld());
    if (showFace)
        placeFace(*body, mouth, phase);
    else
        body->parts.clear();
}

void SlimeLook::placeFace(platform::Renderer& body, float mouth, float phase) {
    auto& parts = body.parts;
    parts.clear();
    // In the body's space: the face looks along +z.
    auto part = [&](const Vec3& at, const Vec3& diameter, const Color& color, float gloss, float minPixels) {
        parts.push_back({at, diameter, color, gloss, minPixels});
    };
    const float now = static_cast<float>(engine().time().unscaledTime);
    const float blink = std::fmod(now + phase, 4.f) < 0.12f ? 0.15f : 1.f;
    const Vec2 pupil = glm::clamp(eyeLook, Vec2(-1), Vec2(1)) * Vec2(0.035f, 0.03f);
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
    const float open = std::clamp(mouth, 0.f, 1.f);
    part({0, 0.33f - 0.02f * open, 0.47f}, Vec3(0.16f + 0.1f * open, 0.035f + 0.16f * open, 0.1f),
         Color(0.28f, 0.06f, 0.1f, 1), 0.3f, kFacePixels);
    if (open > 0.05f)
        part({0, 0.3f - 0.04f * open, 0.49f}, Vec3(0.12f, 0.06f, 0.05f) * open, Color(1.f, 0.45f, 0.55f, 1), 0.5f,
             kFacePixels);
}

}  // namespace game
