/*
 * Moves one tween or sequence along its own clock. Goto turns a clock position into a loop number
 * and a share of that loop, applyAt bends the share through the ease, and the result goes to the
 * channel or, in a sequence, to a playhead that scrub drags across the items, calling Goto on
 * nested tweens. Callbacks fire in the middle of this and may mark the tween done, so Goto and
 * scrub test done again before they go on.
 */
#include "platform/tween/TweenState.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Frame times are floats summed into doubles; a tween whose clock is this close to its end
// has arrived, so a 0.5 s tween run at 1/60 s steps ends on frame 30, not 31.
constexpr double kEndSlack = 1e-6;
}  // namespace

void TweenState::Fire(const std::function<void()>& callback) {
    if (!callback) return;
    // The callback may replace itself on this tween (or kill it); run a copy.
    const std::function<void()> copy = callback;
    copy();
}

float TweenState::eased(float t) const { return curve ? curve->Evaluate(t) : EaseValue(ease, t); }

// A tween with no duration does not count as endless even with loops at -1, since Goto ends it at
// once.
bool TweenState::Loops() const { return loops < 0 && duration > 0; }

double TweenState::Span() const {
    if (duration <= 0) return delay;
    const int count = loops < 0 ? 1 : std::max(loops, 1);
    // Delay 0.5, duration 2 and 3 loops give 6.5 s; a loop count of 0 is taken as one.
    return delay + static_cast<double>(duration) * count;
}

std::int64_t TweenState::loopAt(double local) const {
    if (duration <= 0) return 0;
    return static_cast<std::int64_t>(std::floor(local / duration));
}

void TweenState::begin() {
    if (channel) channel->Begin(relative);
}

bool TweenState::Goto(double pos) {
    // Stored before the delay test, so that the clock also runs while the tween waits.
    position = pos;
    if (!started) {
        if (pos < delay) return false;
        // Set before the callback, so that moving this tween from inside onStart cannot begin it
        // twice.
        started = true;
        begin();
        Fire(onStart);
        if (done) return false;
    }
    // A sequence running backward can move a started tween back into its delay; it then holds
    // share 0.
    const double local = std::max(0.0, pos - delay);
    bool end = false;
    std::int64_t loop = 0;
    double share = 1;
    if (duration <= 0) {
        end = true;  // nothing to play: straight to the end values
    } else if (loops < 0) {
        loop = loopAt(local);
        // With duration 2 and local 5, loop is 2 and share is (5 - 4) / 2 = 0.5. The clamp absorbs
        // rounding.
        share = std::clamp((local - static_cast<double>(loop) * duration) / duration, 0.0, 1.0);
    } else {
        const int count = std::max(loops, 1);
        if (local >= static_cast<double>(duration) * count - kEndSlack) {
            end = true;
            // The last loop decides where a yoyo rests: with two loops this is 1, a backward one,
            // so the tween ends on its start values.
            loop = count - 1;
        } else {
            loop = std::min<std::int64_t>(loopAt(local), count - 1);
            share = std::clamp((local - static_cast<double>(loop) * duration) / duration, 0.0, 1.0);
        }
    }
    applyAt(loop, share);
    if (done) return false;
    Fire(onUpdate);
    if (done) return false;
    if (!end) {
        // Moving back off the end re-arms the tween, so that the next arrival is reported again.
        passComplete = false;
        return false;
    }
    if (passComplete) return false;
    passComplete = true;
    return true;
}

void TweenState::JumpToEnd() {
    if (done) return;
    // A tween still in its delay skips the rest of it, and onStart does not fire.
    if (!started) {
        started = true;
        begin();
    }
    std::int64_t loop = 0;
    if (duration > 0) loop = loops < 0 ? loopAt(std::max(0.0, position - delay)) : std::max(loops, 1) - 1;
    applyAt(loop, 1.0);
    passComplete = true;
}

void TweenState::applyAt(std::int64_t loop, double share) {
    // Odd yoyo loops mirror the share before easing: 0.25 into loop 1 is eased as 0.75, so the way
    // back retraces the way out.
    const bool backward = loopType == LoopType::Yoyo && loop % 2 != 0;
    const float e = eased(static_cast<float>(backward ? 1 - share : share));
    if (isSequence)
        applySequence(loop, e);
    else if (channel)
        channel->Apply(e);
}

void TweenState::applySequence(std::int64_t loop, float e) {
    const double to = static_cast<double>(e) * duration;
    if (loop != pass) {
        // Finish the pass the playhead is in, then turn round (yoyo) or rewind (restart).
        const bool wasBackward = loopType == LoopType::Yoyo && pass % 2 != 0;
        const double passEnd = wasBackward ? 0 : duration;
        scrub(playhead, passEnd);
        if (done) return;
        if (loopType == LoopType::Restart) {
            rewind();
            // Below zero, so that a callback at time 0 passes the "from < start" test again in the
            // new pass.
            playhead = -1;
        } else {
            playhead = passEnd;
        }
        pass = loop;
    }
    scrub(playhead, to);
    playhead = to;
}

void TweenState::scrub(double from, double to) {
    if (to >= from) {
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (done) return;
            const SequenceItem& item = items[i];
            if (!item.tween) {
                // The old playhead is excluded and the new one included: a callback at 1.0 fires
                // on the step 0.9 to 1.0, not on 1.0 to 1.1.
                if (from < item.start && item.start <= to) Fire(item.callback);
                continue;
            }
            TweenState& child = *item.tween;
            if (item.start > to) continue;  // not reached yet
            // Done with in an earlier step: leave it, so that a later tween on the same
            // property is not overwritten.
            if (item.start + item.span <= from && child.passComplete) continue;
            if (child.Goto(std::clamp(to - item.start, 0.0, item.span))) Fire(child.onComplete);
        }
    } else {
        for (std::size_t i = items.size(); i-- > 0;) {
            if (done) return;
            const SequenceItem& item = items[i];
            if (!item.tween) {
                // The bounds are swapped going back, so a callback right at a yoyo's turning point
                // fires once, not on both sides of the turn.
                if (to <= item.start && item.start < from) Fire(item.callback);
                continue;
            }
            if (item.start > from || item.start + item.span < to) continue;
            // The result is dropped: nested completion callbacks fire only on the way forward.
            item.tween->Goto(std::clamp(to - item.start, 0.0, item.span));
        }
    }
}

void TweenState::rewind() {
    // Latest first, so that the earliest tween's start values are what remains.
    for (std::size_t i = items.size(); i-- > 0;) {
        TweenState* child = items[i].tween;
        // A child that never started has written nothing to undo. The others stay started, so the
        // next pass reuses the start values read in the first one.
        if (!child || !child->started) continue;
        if (child->isSequence) {
            child->rewind();
            child->playhead = -1;
            child->pass = 0;
        } else if (child->channel) {
            child->channel->Apply(child->eased(0));
        }
        child->position = 0;
        child->passComplete = false;
    }
}

bool TweenState::TargetLost() const {
    if (hasTarget && !target) return true;
    if (channel && !channel->Alive()) return true;
    // One lost target inside a sequence makes the whole sequence count as lost.
    for (const SequenceItem& item : items)
        if (item.tween && item.tween->TargetLost()) return true;
    return false;
}

bool TweenState::Acts(const Lifetime* what) const {
    if (hasTarget && target.get() == what) return true;
    for (const SequenceItem& item : items)
        if (item.tween && item.tween->Acts(what)) return true;
    return false;
}

}  // namespace platform
