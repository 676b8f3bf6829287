#pragma once
// Inside the tween system: the state of one tween or sequence. Game code uses Tween.h and
// TweenSystem.h; nothing here is meant to be reached from outside src/platform/tween/.
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Ref.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace platform {

// What a tween changes: reads its start values when the tween starts, then writes the
// value for an eased share (0 = start, 1 = end; beyond either end for overshooting eases).
class TweenChannel {
public:
    virtual ~TweenChannel() = default;
    virtual void Begin(bool relative) = 0;
    virtual void Apply(float share) = 0;
    // False once what it writes to is gone.
    virtual bool Alive() const { return true; }
};

class TweenState;

// One entry on a sequence's timeline: a tween, or a callback when tween is null.
struct SequenceItem {
    double start = 0;
    double span = 0;
    TweenState* tween = nullptr;
    std::function<void()> callback;
};

class TweenState {
public:
    // --- identity ---
    std::uint32_t slot = 0;
    std::uint64_t serial = 0;
    // The target this tween is filed under in the system's index by target (null: none).
    const Lifetime* indexedAs = nullptr;

    // --- settings ---
    float duration = 0;  // one loop; for a sequence, the timeline length
    float delay = 0;
    int loops = 1;  // -1: forever
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    std::shared_ptr<const AnimationCurve> curve;  // replaces ease when set
    bool unscaled = false;
    bool relative = false;
    bool hasId = false;
    int id = 0;
    bool hasTarget = false;
    Ref<Lifetime> target;
    std::function<void()> onStart, onUpdate, onComplete;

    // --- content ---
    std::unique_ptr<TweenChannel> channel;  // null for a sequence
    bool isSequence = false;
    std::vector<SequenceItem> items;
    double lastItemStart = 0;      // where Join places the next tween
    TweenState* parent = nullptr;  // the sequence that runs this tween

    // --- playback ---
    double position = 0;  // own clock, delay included
    bool started = false;
    bool done = false;          // finished or killed: never touched again
    bool passComplete = false;  // reached its end (a tween in a looping sequence re-arms)
    double playhead = -1;       // sequences: timeline time applied so far; -1 before the start
    std::int64_t pass = 0;      // sequences: the loop the playhead is in

    // Moves the tween to pos seconds on its own clock, writing values and firing the start
    // and update callbacks. Returns true when this reaches the end for the first time; the
    // caller then fires the completion callback.
    bool Goto(double pos);
    // Jumps to the end values, firing what the rest of the way would fire (sequences), but
    // not the own completion callback. Loops forever: the end of the current loop.
    void JumpToEnd();
    // Whether a target that was set has been destroyed, here or in a nested tween.
    bool TargetLost() const;
    // Whether this tween, or one nested in it, acts on the given target.
    bool Acts(const Lifetime* what) const;
    // Length on a parent's timeline: delay plus every loop (one when it loops forever).
    double Span() const;
    bool Loops() const;

    static void Fire(const std::function<void()>& callback);

private:
    std::int64_t loopAt(double local) const;
    void applyAt(std::int64_t loop, double share);
    void applySequence(std::int64_t loop, float eased);
    void scrub(double from, double to);
    void rewind();
    float eased(float t) const;
    void begin();
};

// A duration or delay as the tween system keeps it: never negative, never NaN or infinite.
inline float TweenSeconds(float value) { return std::isfinite(value) && value > 0 ? value : 0.f; }

}  // namespace platform
