/*
 * Animates a button's scale with per-frame sequences. SizePulse and SteppedPress both work on the
 * buttonGO element and take turns through the animating flag, while PressFollower eases the
 * behaviour's own transform towards lerpValue. StartMotion launches the loops that the two
 * switches ask for, at first start and again at each later enable.
 */
#include "services/ButtonAnimation.h"

#include <algorithm>
#include <cmath>

#include "services/AudioManager.h"
#include "platform/ClassInfo.h"

namespace game {

using platform::Vec3;

const platform::ClassInfo& ButtonAnimation::StaticClass() {
    using C = ButtonAnimation;
    static const platform::ClassInfo info =
        platform::ClassBuilder<C>("ButtonAnimation", &platform::Behaviour::StaticClass())
            .Field("sizeAnimate", &C::sizeAnimate)
            .Field("wave", &C::wave)
            .Field("startSize", &C::startSize)
            .Field("clickedSize", &C::clickedSize)
            .Field("buttonGO", &C::buttonGO)
            .Field("currentSize", &C::currentSize)
            .Field("animateDistance", &C::animateDistance)
            .Field("animateSpeed", &C::animateSpeed)
            .Field("angle", &C::angle)
            .Field("animating", &C::animating)
            .Field("buttonMoveSpeed", &C::buttonMoveSpeed)
            .Field("lerpSpeed", &C::lerpSpeed)
            .Field("lerpValue", &C::lerpValue)
            .Build();
    return info;
}

platform::Transform* ButtonAnimation::element() {
    if (auto* o = buttonGO.get()) return &o->transform();
    return nullptr;
}

void ButtonAnimation::OnStart() {
    if (!buttonGO) buttonGO = &object();
    StartMotion();
}

void ButtonAnimation::OnEnable() {
    // Hiding the object stopped its sequences. Left alone they would stay stopped, and a press
    // cut short would hold the pulse paused: the button would never move again. (Switching
    // only this behaviour off keeps them running, so they are stopped first, never doubled.)
    if (!started()) return;
    StopAllSequences();
    StartMotion();
}

void ButtonAnimation::StartMotion() {
    if (sizeAnimate) {
        animating = true;
        StartSequence(SizePulse());
    }
    if (wave) {
        // Resetting the target lets a press cut short by hiding ease back to rest.
        lerpValue = startSize.x;
        StartSequence(PressFollower());
    }
}

platform::Sequence ButtonAnimation::SizePulse() {
    auto* target = element();
    if (!target) co_return;
    // The rest scale is kept across restarts because the element may have been stopped mid-pulse.
    // Taking 1.08 as a new base would shift the swing from 0.9 to 1.1 up to 0.98 to 1.18.
    if (!haveBase_) {
        base_ = target->localScale();
        haveBase_ = true;
    }
    const Vec3 base = base_;
    for (;;) {
        // While paused the loop keeps waiting and angle stands still, so the pulse resumes at the
        // phase where it stopped.
        if (animating) {
            if (auto* t = element()) {
                const Vec3 scale = base + Vec3(std::sin(angle) * animateDistance);
                t->setLocalScale(scale);
                currentSize = scale;
            }
            angle += engine().time().deltaTime * animateSpeed;
        }
        co_await platform::NextFrame();
    }
}

platform::Sequence ButtonAnimation::PressFollower() {
    for (;;) {
        // The share of the remaining gap closed this frame: at lerpSpeed 2 and 0.02 s it is 0.04.
        // The cap matters on long frames, where 0.8 s would give 1.6 and overshoot.
        const float share = std::min(1.f, engine().time().deltaTime * lerpSpeed);
        const Vec3 scale = transform().localScale();
        transform().setLocalScale(scale + (Vec3(lerpValue) - scale) * share);
        co_await platform::NextFrame();
    }
}

platform::Sequence ButtonAnimation::SteppedPress(bool clicked) {
    auto* target = element();
    if (!target) co_return;
    if (clicked) {
        // Pausing the pulse leaves the scale to this sequence. The scale at the moment of the
        // press is kept as the goal for the release.
        animating = false;
        currentSize = target->localScale();
    }
    const Vec3 goal = clicked ? clickedSize : currentSize;
    for (;;) {
        // Fetched anew after each wait, since the element may have gone in the meantime.
        auto* t = element();
        if (!t) co_return;
        const Vec3 scale = t->localScale();
        const Vec3 gap = goal - scale;
        const float distance = glm::length(gap);
        // Ends just short of the goal, and also keeps a zero distance out of the division below.
        if (distance <= 0.01f) break;
        const float step = engine().time().deltaTime * buttonMoveSpeed;
        // Speed is measured along the scale vector, not per axis: from 1 to 0.9 on all three axes
        // is about 0.17, roughly 0.17 s at speed 1.
        t->setLocalScale(distance <= step ? goal : scale + gap / distance * step);
        co_await platform::NextFrame();
    }
    co_await platform::NextFrame();
    if (!clicked) animating = true;
}

void ButtonAnimation::SetButtonClicked(bool clicked) {
    if (sizeAnimate) {
        StartSequence(SteppedPress(clicked));
        return;
    }
    if (auto* t = element()) t->setLocalScale(clicked ? clickedSize : startSize);
}

// Only moves the target; the scale changes only while PressFollower runs, which needs wave set.
void ButtonAnimation::LerpButtonClicked(bool clicked) {
    if (clicked) {
        lerpValue = clickedSize.x;
        if (AudioManager::instance) AudioManager::instance->PlaySound("Tap");
    } else {
        lerpValue = startSize.x;
    }
}

}  // namespace game
