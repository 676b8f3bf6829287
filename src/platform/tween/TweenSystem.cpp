/*
 * Owns the tweens and runs them in creation order. create puts a state in a slot, stamps it with a
 * serial and appends it to order_; handles carry slot and serial, and find turns them back into a
 * state. States are not freed while callbacks may run: markDone only flags them, BusyScope counts
 * the nesting, and collect frees the flagged ones when the outermost scope ends. Any new code that
 * fires callbacks while holding state pointers needs such a scope too.
 */
#include "platform/tween/TweenSystem.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/Log.h"
#include "platform/SceneObject.h"
#include "platform/tween/TweenChannels.h"
#include "platform/tween/TweenState.h"

namespace platform {

namespace {

// Serials are never reused, not even across engines, so a stale handle can never match a
// newer tween that took over its slot.
std::uint64_t NextSerial() {
    // Shared by all systems, and atomic so that two of them on different threads still draw
    // different numbers. The first serial is 1, so the default 0 of a fresh state is never handed
    // out.
    static std::atomic<std::uint64_t> next{0};
    return ++next;
}


}  // namespace

TweenSystem::BusyScope::~BusyScope() {
    // Only the outermost scope collects. A Kill made from a callback inside Update leaves its
    // state in memory until Update itself is through.
    if (--system_.busy_ == 0) system_.collect();
}

TweenSystem::TweenSystem() = default;
TweenSystem::~TweenSystem() = default;

// --- running ------------------------------------------------------------------------------------

void TweenSystem::Update(const TimeState& time) {
    BusyScope busy(*this);
    const double scaled = time.deltaTime;
    const double real = time.unscaledDeltaTime;
    // Tweens made by callbacks during this pass are appended and wait for the next frame.
    const std::size_t count = order_.size();
    // Walks by index, because a callback that makes a tween can grow order_ and move its storage,
    // which would break an iterator.
    for (std::size_t i = 0; i < count; ++i) {
        TweenState* state = order_[i];
        // Nested tweens are moved by their sequence; running them here as well would advance them
        // twice.
        if (state->done || state->parent) continue;
        // Tested before Goto, so that a step never writes to a destroyed target.
        if (state->TargetLost()) {
            markDone(*state);
            continue;
        }
        if (state->Goto(state->position + (state->unscaled ? real : scaled))) {
            // Marked before the callback fires, so that onComplete already sees the tween as ended
            // and a kill from inside it does nothing. The state itself stays alive until the scope
            // ends.
            markDone(*state);
            TweenState::Fire(state->onComplete);
        }
    }
}

void TweenSystem::Clear() {
    // Inside a callback, an outer scope is still open and the memory is kept until that one
    // closes.
    BusyScope busy(*this);
    // Every tween is done from here on; the index empties as they are freed.
    for (auto& state : slots_)
        if (state) markDone(*state);
}

void TweenSystem::markDone(TweenState& state) {
    state.done = true;
    garbage_ = true;
    // Ending a sequence ends what it runs, at every depth, since nothing else would move those
    // tweens any more. It does not go up: the parent of a tween is left alone.
    for (const SequenceItem& item : state.items)
        if (item.tween && !item.tween->done) markDone(*item.tween);
}

void TweenSystem::collect() {
    // Without the garbage flag each closing scope would scan all the slots, even when nothing had
    // ended.
    if (busy_ > 0 || !garbage_) return;
    garbage_ = false;
    // Has to come before the slots are reset, because the test reads each state through its
    // pointer. Tweens that have joined a sequence since they were made leave the list here too.
    std::erase_if(order_, [](const TweenState* s) { return s->done || s->parent; });
    for (std::uint32_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i] && slots_[i]->done) {
            // Takes the pointer out of byTarget_ while the state still exists; afterwards the
            // index would hold a dangling one.
            unindex(*slots_[i]);
            slots_[i].reset();
            freeSlots_.push_back(i);
        }
    }
}

void TweenSystem::index(TweenState& state, const Lifetime* target) {
    // Filing a tween again under the same target costs nothing. Otherwise the old entry goes
    // first, so a tween sits in at most one list, and a null target leaves it in none.
    if (state.indexedAs == target) return;
    unindex(state);
    if (!target) return;
    state.indexedAs = target;
    byTarget_[target].push_back(&state);
}

void TweenSystem::unindex(TweenState& state) {
    if (!state.indexedAs) return;
    auto it = byTarget_.find(state.indexedAs);
    state.indexedAs = nullptr;
    if (it == byTarget_.end()) return;
    auto& filed = it->second;
    // The last entry fills the gap, which avoids shifting the rest but loses the order; onTarget
    // sorts for that reason.
    if (auto at = std::find(filed.begin(), filed.end(), &state); at != filed.end()) {
        *at = filed.back();
        filed.pop_back();
    }
    // Empty lists are dropped, or the map would gather one key for every target ever used.
    if (filed.empty()) byTarget_.erase(it);
}

std::vector<TweenState*> TweenSystem::onTarget(const Lifetime* target) const {
    std::vector<TweenState*> out;
    auto it = byTarget_.find(target);
    if (it == byTarget_.end()) return out;
    for (TweenState* s : it->second) {
        // A tween inside a sequence is reached through the outermost sequence.
        TweenState* top = s;
        while (top->parent) top = top->parent;
        // A sequence with two tweens on the same target is reached twice but listed once.
        if (top->done || std::find(out.begin(), out.end(), top) != out.end()) continue;
        out.push_back(top);
    }
    // Serials only grow, so sorting by them gives creation order.
    std::sort(out.begin(), out.end(), [](const TweenState* a, const TweenState* b) { return a->serial < b->serial; });
    return out;
}

void TweenSystem::kill(TweenState& state, bool complete) {
    if (state.done) return;
    BusyScope busy(*this);
    // With the target gone there is nothing to write end values to, so a request to complete
    // becomes a plain kill without callbacks.
    if (!complete || state.TargetLost()) {
        markDone(state);
        return;
    }
    state.JumpToEnd();
    if (state.done) return;  // killed by a callback on the way
    // The same order as in Update: marked first, then the completion callback.
    markDone(state);
    TweenState::Fire(state.onComplete);
}

template <class Match>
int TweenSystem::killWhere(Match match, bool complete) {
    BusyScope busy(*this);
    int killed = 0;
    // Taken up front, so that tweens made by completion callbacks survive this call.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenState* state = order_[i];
        if (state->done || state->parent || !match(*state)) continue;
        kill(*state, complete);
        // A sequence counts as one, whatever it holds.
        ++killed;
    }
    return killed;
}

TweenState* TweenSystem::find(std::uint32_t slot, std::uint64_t serial) const {
    if (slot >= slots_.size()) return nullptr;
    TweenState* state = slots_[slot].get();
    // If slot 3 held serial 10 and now holds 25, a handle with 3 and 10 gets null. A tween that is
    // done but not yet collected is also reported as gone.
    return state && state->serial == serial && !state->done ? state : nullptr;
}

// --- making tweens ------------------------------------------------------------------------------

TweenState& TweenSystem::create(std::unique_ptr<TweenChannel> channel, float duration, Lifetime* target) {
    auto state = std::make_unique<TweenState>();
    std::uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    state->slot = slot;
    state->serial = NextSerial();
    // A negative or non-finite duration becomes 0, which makes the tween jump to its end values on
    // its first step after the delay.
    state->duration = TweenSeconds(duration);
    state->channel = std::move(channel);
    if (target) {
        state->hasTarget = true;
        state->target = Ref<Lifetime>(target);
    }
    // Moving the unique_ptr does not move the state, so this reference and the pointers kept in
    // order_ and byTarget_ hold even when slots_ grows.
    TweenState& ref = *state;
    slots_[slot] = std::move(state);
    if (target) index(ref, target);
    order_.push_back(&ref);
    return ref;
}

Tween TweenSystem::tweenFor(TweenState& state) { return Tween(*this, state.slot, state.serial); }

Tween TweenSystem::transformTween(Transform& transform, std::unique_ptr<TweenChannel> channel, float duration) {
    // Filed under the object rather than the transform, the same key that IsTweening and
    // KillTarget use when given a transform.
    return tweenFor(create(std::move(channel), duration, &transform.object()));
}

Tween TweenSystem::Move(Transform& transform, const Vec3& worldPosition, float duration) {
    // The last argument selects world space here and local space in LocalMove; Rotate and
    // LocalRotate differ in the same way.
    return transformTween(transform, MakePositionChannel(transform.object(), worldPosition, true), duration);
}

Tween TweenSystem::LocalMove(Transform& transform, const Vec3& localPosition, float duration) {
    return transformTween(transform, MakePositionChannel(transform.object(), localPosition, false), duration);
}

Tween TweenSystem::Scale(Transform& transform, const Vec3& localScale, float duration) {
    return transformTween(transform, MakeScaleChannel(transform.object(), localScale), duration);
}

Tween TweenSystem::PunchScale(Transform& transform, const Vec3& strength, float duration, int vibrato,
                              float elasticity) {
    Tween t =
        transformTween(transform, MakePunchScaleChannel(transform.object(), strength, vibrato, elasticity), duration);
    // The shape is the punch itself; an ease on top would only bunch the swings up.
    return t.SetEase(Ease::Linear);
}

Tween TweenSystem::Rotate(Transform& transform, const Vec3& worldEulerDegrees, float duration) {
    return transformTween(transform, MakeRotationChannel(transform.object(), worldEulerDegrees, true), duration);
}

Tween TweenSystem::LocalRotate(Transform& transform, const Vec3& localEulerDegrees, float duration) {
    return transformTween(transform, MakeRotationChannel(transform.object(), localEulerDegrees, false), duration);
}

Tween TweenSystem::LookAt(Transform& transform, const Vec3& worldPoint, float duration) {
    return transformTween(transform, MakeLookAtChannel(transform.object(), worldPoint), duration);
}

Tween TweenSystem::Float(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    // Made without a target, so KillTarget cannot find the tween and no object's destruction ends
    // it until the caller sets one. The same goes for Vector and ColorTo.
    return tweenFor(create(MakeFloatChannel(std::move(get), std::move(set), to), duration, nullptr));
}

Tween TweenSystem::Vector(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to,
                          float duration) {
    return tweenFor(create(MakeVectorChannel(std::move(get), std::move(set), to), duration, nullptr));
}

Tween TweenSystem::ColorTo(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to,
                           float duration) {
    return tweenFor(create(MakeColorChannel(std::move(get), std::move(set), to), duration, nullptr));
}

TweenSequence TweenSystem::Sequence() {
    TweenState& state = create(nullptr, 0, nullptr);
    state.isSequence = true;
    // Any other ease would bend the timeline itself and shift the moments at which the items run.
    state.ease = Ease::Linear;
    return TweenSequence(*this, state.slot, state.serial);
}

// --- finding and killing ------------------------------------------------------------------------

bool TweenSystem::IsTweening(int id) const {
    return std::any_of(order_.begin(), order_.end(), [id](const TweenState* s) {
        // An id on a nested tween is not seen, only that of its outermost sequence. A tween whose
        // target is gone counts as ended even before Update has marked it.
        return !s->done && !s->parent && s->hasId && s->id == id && !s->TargetLost();
    });
}

bool TweenSystem::tweening(const Lifetime* target) const {
    for (const TweenState* s : onTarget(target))
        if (s->Acts(target) && !s->TargetLost()) return true;
    return false;
}

bool TweenSystem::IsTweening(const SceneObject& target) const { return tweening(&target); }
bool TweenSystem::IsTweening(const Component& target) const { return tweening(&target); }
bool TweenSystem::IsTweening(const Transform& transform) const { return tweening(&transform.object()); }

int TweenSystem::Kill(int id, bool complete) {
    return killWhere([id](const TweenState& s) { return s.hasId && s.id == id; }, complete);
}

int TweenSystem::killTarget(const Lifetime* what, bool complete) {
    // Keeps every pointer in the list below valid while callbacks end other tweens.
    BusyScope busy(*this);
    int killed = 0;
    // The list is taken first: tweens that callbacks make on the way are not killed.
    for (TweenState* state : onTarget(what)) {
        // A callback from an earlier kill may have ended this tween, put it in a sequence or given
        // it another target.
        if (state->done || state->parent || !state->Acts(what)) continue;
        kill(*state, complete);
        ++killed;
    }
    return killed;
}

int TweenSystem::KillTarget(const SceneObject& target, bool complete) { return killTarget(&target, complete); }

int TweenSystem::KillTarget(const Component& target, bool complete) { return killTarget(&target, complete); }

int TweenSystem::KillTarget(const Transform& transform, bool complete) {
    return KillTarget(transform.object(), complete);
}

int TweenSystem::KillAll(bool complete) {
    return killWhere([](const TweenState&) { return true; }, complete);
}

std::size_t TweenSystem::activeCount() const {
    // Counted rather than taken from the size, since ended and nested tweens stay in order_ until
    // the next collect.
    return static_cast<std::size_t>(
        std::count_if(order_.begin(), order_.end(), [](const TweenState* s) { return !s->done && !s->parent; }));
}

}  // namespace platform
