/*
 * Poses the body child afresh each frame from the animator's current states and turns attack clip
 * time into blows. The base layer picks one pose, the transform and hurt layers add theirs on top,
 * and the sum is written once at the end. Blows are counted before the body is looked up, so they
 * land even on a model without one.
 */
#include "brawler/ModelAnimation.h"

#include <cmath>

#include "platform/ClassInfo.h"
#include "platform/render/Animator.h"

namespace game {

using platform::Vec3;

const platform::ClassInfo& ModelAnimation::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<ModelAnimation>("ModelAnimation", &platform::Behaviour::StaticClass())
            .Field("hitMoment", &ModelAnimation::hitMoment)
            .Field("hitEvent", &ModelAnimation::hitEvent)
            .Field("hitsFired", &ModelAnimation::hits_)
            .Build();
    return info;
}

void ModelAnimation::OnStart() {
    if (!animator) animator = object().GetComponent<platform::Animator>();
}

void ModelAnimation::fireHit() {
    ++hits_;
    for (const auto& c : object().components()) {
        auto* b = dynamic_cast<platform::Behaviour*>(c.get());
        if (!b || b == this || !b->isActiveAndEnabled()) continue;
        // Behaviours without a method of that name are passed over, so one blow may reach several
        // behaviours or none.
        if (const auto* method = b->classInfo().FindMethod(hitEvent)) (*method)(*b);
    }
}

void ModelAnimation::OnUpdate() {
    auto* a = animator.get();
    if (!a) return;
    constexpr float kTau = 6.2831853f;
    const std::string base = a->currentStateName(0);
    const float t = a->stateTime(0);

    // The hit moment of each attack cycle that this frame passed. Clip time is counted in
    // cycles, so a long frame that spans two cycles lands two blows.
    if (base == "Attack") {
        const float now = a->normalizedTime(0);
        // The first frame in the state, or a clip time that went back, starts just below 0, so
        // even a hit moment of 0 is passed.
        const float before = lastAttackTime_ < 0 || lastAttackTime_ > now ? -1e-6f : lastAttackTime_;
        // With a hit moment of 0.5, going from 0.4 to 1.6 tries k = 0 and k = 1, at 0.5 and 1.5,
        // so two blows land; k = 2 lies beyond.
        for (float k = std::floor(before - hitMoment) + 1; k + hitMoment <= now; k += 1)
            if (k + hitMoment > before) fireHit();
        lastAttackTime_ = now;
    } else {
        lastAttackTime_ = -1.f;
    }

    auto* b = body.get();
    if (!b) return;
    Vec3 offset(0), euler(0), squash(1);
    if (base == "Run") {
        offset.y = 0.12f * std::abs(std::sin(t * kTau * 2.f));
        euler.z = 6.f * std::sin(t * kTau * 2.f);
    } else if (base == "Attack") {
        const float share = a->normalizedTime(0) - std::floor(a->normalizedTime(0));
        // Half a sine wave: 0 at both ends of the cycle and 1 at its middle, where the default hit
        // moment lies.
        const float lunge = std::sin(share * kTau * 0.5f);
        offset.z = 0.6f * lunge;
        euler.x = 18.f * lunge;
        squash = Vec3(1.f + 0.15f * lunge, 1.f - 0.1f * lunge, 1.f + 0.2f * lunge);
    } else if (base == "Die") {
        // The cap at 1 holds the fallen pose once the clip has run past its end.
        euler.z = 90.f * std::min(1.f, a->normalizedTime(0));
        offset.y = -0.2f * std::min(1.f, a->normalizedTime(0));
    } else {
        squash.y = 1.f + 0.04f * std::sin(t * kTau * 0.8f);
    }
    if (a->currentStateName(transformLayer) == "Transform") {
        const float share = std::min(1.f, a->normalizedTime(transformLayer));
        euler.y += 360.f * share;
        squash *= 1.f + 0.25f * std::sin(share * kTau * 0.5f);
    }
    if (a->currentStateName(hurtLayer) == "GotHit") {
        const float share = std::min(1.f, a->normalizedTime(hurtLayer));
        offset.x += 0.12f * std::sin(share * kTau * 3.f) * (1.f - share);
        squash *= 1.f - 0.12f * (1.f - share);
    }
    b->transform().setLocalPosition(offset);
    b->transform().setLocalEulerAngles(euler);
    b->transform().setLocalScale(squash);
}

}  // namespace game
