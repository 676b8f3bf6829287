/*
 * Lets game code configure, stop and chain tweens through handles that hold only a system
 * reference, a slot and a serial. Each call looks the tween up again through state() and does
 * nothing when that finds none. Settings are written straight into the shared TweenState, so
 * copies of a handle all act on the same tween. Sequences link tweens as timed items and keep
 * their own duration long enough to cover them.
 */
#include "platform/tween/TweenHandle.h"

#include <algorithm>
#include <cmath>

#include "platform/Component.h"
#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/tween/TweenState.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

TweenHandle::TweenHandle(TweenSystem& system, std::uint32_t slot, std::uint64_t serial)
    : system_(&system), slot_(slot), serial_(serial) {}

TweenState* TweenHandle::state() const {
    TweenSystem* system = system_.get();
    return system ? system->find(slot_, serial_) : nullptr;
}

bool TweenHandle::IsActive() const {
    const TweenState* s = state();
    // A tween whose target is gone already counts as ended, even while its state can still be
    // found.
    return s && !s->TargetLost();
}

void TweenHandle::Kill(bool complete) {
    TweenState* s = state();
    if (!s) return;
    // A sequence's item list points at this state, so a child is not removed on its own.
    if (s->parent) {
        log::Line("Tween: a tween inside a sequence is stopped through its sequence; Kill ignored");
        return;
    }
    system_->kill(*s, complete);
}

float TweenHandle::Elapsed() const {
    const TweenState* s = state();
    return s ? static_cast<float>(s->position) : 0.f;
}

float TweenHandle::Duration() const {
    const TweenState* s = state();
    return s ? s->duration : 0.f;
}

void TweenHandle::setEase(Ease ease) {
    if (TweenState* s = state()) {
        s->ease = ease;
        // Clearing the curve lets the named ease take over from one set earlier.
        s->curve.reset();
    }
}

void TweenHandle::setEase(const AnimationCurve& curve) {
    // The tween gets its own copy, so the caller's curve may change or go away.
    if (TweenState* s = state()) s->curve = std::make_shared<const AnimationCurve>(curve);
}

void TweenHandle::setDelay(float seconds) {
    if (TweenState* s = state()) s->delay = TweenSeconds(seconds);
}

void TweenHandle::setLoops(int count, LoopType type) {
    if (TweenState* s = state()) {
        // Any negative count is stored as -1, and 0 becomes 1.
        s->loops = count < 0 ? -1 : std::max(count, 1);
        s->loopType = type;
    }
}

void TweenHandle::setUnscaled(bool unscaled) {
    if (TweenState* s = state()) s->unscaled = unscaled;
}

void TweenHandle::setId(int id) {
    if (TweenState* s = state()) {
        // A separate flag leaves every int usable as an id, 0 included.
        s->hasId = true;
        s->id = id;
    }
}

void TweenHandle::setTarget(SceneObject* target) {
    if (TweenState* s = state()) {
        // Tells a tween that never had a target from one whose target was destroyed; the reference
        // reads null in both cases.
        s->hasTarget = target != nullptr;
        s->target = Ref<Lifetime>(target);
        system_.get()->index(*s, target);
    }
}

void TweenHandle::setTarget(Component* target) {
    if (TweenState* s = state()) {
        s->hasTarget = target != nullptr;
        s->target = Ref<Lifetime>(target);
        system_.get()->index(*s, target);
    }
}

void TweenHandle::setRelative(bool relative) {
    if (TweenState* s = state()) s->relative = relative;
}

void TweenHandle::onStart(std::function<void()> callback) {
    if (TweenState* s = state()) s->onStart = std::move(callback);
}

void TweenHandle::onUpdate(std::function<void()> callback) {
    if (TweenState* s = state()) s->onUpdate = std::move(callback);
}

void TweenHandle::onComplete(std::function<void()> callback) {
    // Replaces any earlier callback rather than adding a second one.
    if (TweenState* s = state()) s->onComplete = std::move(callback);
}

// --- sequences ----------------------------------------------------------------------------------

void TweenSequence::add(float at, const TweenHandle& tween, const char* how) {
    TweenState* sequence = state();
    if (!sequence) return;
    auto refuse = [how](const char* why) { log::Line(std::string("Tween: ") + how + " refused: " + why); };
    // A handle from another tween system counts as not found, since its slot means nothing here.
    TweenState* child = tween.system_.get() == system_.get() ? tween.state() : nullptr;
    if (!child) return refuse("the tween has already finished or was never made");
    if (sequence->started) return refuse("the sequence has already started");
    if (child->parent) return refuse("the tween is already in a sequence");
    if (child->started) return refuse("the tween has already started");
    // Climbing the parents also catches indirect loops: with inner already inside outer,
    // inner.Append(outer) meets outer on the way up.
    for (const TweenState* s = sequence; s; s = s->parent)
        if (s == child) return refuse("a sequence cannot contain itself");
    if (child->Loops()) log::Line("Tween: a tween that loops forever plays one loop inside a sequence");

    child->parent = sequence;
    SequenceItem item;
    item.start = at;
    // The span is read once, now, so set the child's delay and loops, and finish a nested
    // sequence, before adding it.
    item.span = child->Span();
    item.tween = child;
    sequence->items.push_back(std::move(item));
    sequence->lastItemStart = at;
    // The timeline only grows: at length 0.4, a span of 0.5 inserted at 0.2 makes it 0.7, while
    // one of 0.1 there changes nothing.
    sequence->duration = std::max(sequence->duration, static_cast<float>(at + child->Span()));
}

TweenSequence& TweenSequence::Append(const TweenHandle& tween) {
    if (TweenState* s = state()) add(s->duration, tween, "Append");
    return *this;
}

TweenSequence& TweenSequence::Join(const TweenHandle& tween) {
    // Callbacks and intervals leave lastItemStart alone, so Join still lines up with the last
    // tween added.
    if (TweenState* s = state()) add(static_cast<float>(s->lastItemStart), tween, "Join");
    return *this;
}

TweenSequence& TweenSequence::Insert(float atSeconds, const TweenHandle& tween) {
    add(TweenSeconds(atSeconds), tween, "Insert");
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    TweenState* s = state();
    // A gap is only extra length with no item, so it moves the next Append and also counts at the
    // end.
    if (s && !s->started) s->duration += TweenSeconds(seconds);
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    if (TweenState* s = state()) InsertCallback(s->duration, std::move(callback));
    return *this;
}

TweenSequence& TweenSequence::InsertCallback(float atSeconds, std::function<void()> callback) {
    TweenState* s = state();
    if (!s) return *this;
    if (s->started) {
        log::Line("Tween: callback refused: the sequence has already started");
        return *this;
    }
    SequenceItem item;
    item.start = TweenSeconds(atSeconds);
    item.callback = std::move(callback);
    // A callback placed past the end stretches the timeline to reach it.
    s->duration = std::max(s->duration, static_cast<float>(item.start));
    s->items.push_back(std::move(item));
    return *this;
}

}  // namespace platform
