#pragma once
// Handles on running tweens.
//
// A handle is a small value: keep it, copy it, drop it. It never owns the tween and never
// dangles. Once the tween has finished or been killed (or the tween system is gone) the
// handle goes inert: IsActive() reads false and every other call does nothing. So a
// behaviour may keep the handle of a tween that has long completed and still call Kill on
// it safely. For tweens that several places must find, give them a numeric id (SetId) and
// use TweenSystem::IsTweening / Kill with that id.
//
// Configure a tween in the same frame it is made, before it starts: the start values are
// read when its delay is over, so a relative move or a delay set afterwards still counts.
#include <cstdint>
#include <functional>

#include "platform/Ref.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"

namespace platform {

class Component;
class SceneObject;
class TweenState;
class TweenSystem;

enum class LoopType {
    Restart,  // every loop runs from the start values to the end values
    Yoyo,     // every second loop runs back from the end values to the start values
};

class TweenHandle {
public:
    TweenHandle() = default;

    // Still running (waiting out its delay counts as running).
    bool IsActive() const;
    // Stops the tween. With complete, it first jumps to its end values and fires its
    // completion callback; without, it stays where it is and nothing fires.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    // Seconds on the tween's own clock, delay included; 0 when inert.
    float Elapsed() const;
    // Length of one loop in seconds, without the delay; 0 when inert.
    float Duration() const;

protected:
    TweenHandle(TweenSystem& system, std::uint32_t slot, std::uint64_t serial);
    TweenState* state() const;

    void setEase(Ease ease);
    void setEase(const AnimationCurve& curve);
    void setDelay(float seconds);
    void setLoops(int count, LoopType type);
    void setUnscaled(bool unscaled);
    void setId(int id);
    void setTarget(SceneObject* target);
    void setTarget(Component* target);
    void setRelative(bool relative);
    void onStart(std::function<void()> callback);
    void onUpdate(std::function<void()> callback);
    void onComplete(std::function<void()> callback);

private:
    friend class TweenSystem;
    friend class TweenSequence;
    Ref<TweenSystem> system_;
    std::uint32_t slot_ = 0;
    std::uint64_t serial_ = 0;
};

// The chainable settings, shared by single tweens and sequences.
template <class Self>
class TweenSettings : public TweenHandle {
public:
    TweenSettings() = default;

    Self& SetEase(Ease ease) { return setEase(ease), self(); }
    // An authored curve as the ease: evaluated at the share of time passed (0..1).
    Self& SetEase(const AnimationCurve& curve) { return setEase(curve), self(); }
    Self& SetDelay(float seconds) { return setDelay(seconds), self(); }
    // count: total number of runs; -1 runs forever. 0 counts as 1.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) { return setLoops(count, type), self(); }
    // Runs on real time, so it keeps going while the game is slowed or paused.
    Self& SetUnscaled(bool unscaled = true) { return setUnscaled(unscaled), self(); }
    Self& SetId(int id) { return setId(id), self(); }
    // The object or component this tween acts on: killing by target finds it, and once the
    // target is destroyed the tween ends quietly. Transform tweens set their object already;
    // give getter/setter tweens the component their callbacks reach into.
    Self& SetTarget(SceneObject* target) { return setTarget(target), self(); }
    Self& SetTarget(Component* target) { return setTarget(target), self(); }
    // The end value is read as an offset from the start value.
    Self& SetRelative(bool relative = true) { return setRelative(relative), self(); }
    Self& OnStart(std::function<void()> callback) { return onStart(std::move(callback)), self(); }
    Self& OnUpdate(std::function<void()> callback) { return onUpdate(std::move(callback)), self(); }
    Self& OnComplete(std::function<void()> callback) { return onComplete(std::move(callback)), self(); }

protected:
    using TweenHandle::TweenHandle;

private:
    Self& self() { return static_cast<Self&>(*this); }
};

class Tween final : public TweenSettings<Tween> {
public:
    Tween() = default;

private:
    friend class TweenSystem;
    using TweenSettings::TweenSettings;
};

// A timeline of tweens and callbacks that plays as one tween. Tweens added to it are run
// by it: their own delay and loops count inside the timeline, their time mode is the
// sequence's, and they are found and killed through the sequence. Add tweens that have not
// started yet, and build the whole timeline before the sequence starts.
class TweenSequence final : public TweenSettings<TweenSequence> {
public:
    TweenSequence() = default;

    // Starts the tween where the timeline currently ends.
    TweenSequence& Append(const TweenHandle& tween);
    // Starts the tween together with the last appended or inserted one.
    TweenSequence& Join(const TweenHandle& tween);
    // Starts the tween at a fixed time on the timeline.
    TweenSequence& Insert(float atSeconds, const TweenHandle& tween);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> callback);
    TweenSequence& InsertCallback(float atSeconds, std::function<void()> callback);

private:
    friend class TweenSystem;
    using TweenSettings::TweenSettings;
    void add(float at, const TweenHandle& tween, const char* how);
};

}  // namespace platform
