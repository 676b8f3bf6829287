#pragma once
// The tween system: runs every tween once per frame, after the timed sequences and before the
// after-frame hooks, on scaled time unless a tween asks for real time.
//
// Game code reaches it through its own engine, the one way to make a tween:
//
//   engine().tweens().Move(transform, Vec3(0, 2, 0), 0.5f).SetEase(Ease::OutBack).OnComplete([this] { ... });
//   engine().tweens().PunchScale(button.transform(), Vec3(1), 0.4f, /*vibrato*/ 1, /*elasticity*/ 0.f);
//   if (!engine().tweens().IsTweening(3)) engine().tweens().PunchScale(model, Vec3(0.15f), 0.3f, 1, 0.f).SetId(3);
//   engine().tweens().Kill(4, /*complete*/ true);
//   engine().tweens().KillTarget(bar.transform(), /*complete*/ false);  // stop it where it is
//
//   TweenSequence flight = engine().tweens().Sequence();
//   flight.Append(engine().tweens().Move(token, spot, 0.4f).SetEase(Ease::OutBack))
//         .Append(engine().tweens().Move(token, counter, 0.3f).SetEase(Ease::Linear));
//   flight.OnComplete([token] { ... });
//
// Each call returns a handle (TweenHandle.h): keep it by value, it goes inert when the tween
// ends. Start values are read when a tween starts (after its delay), and tweens run on scaled
// time unless SetUnscaled() is called. Tweens on a transform end quietly when its object is
// destroyed; give getter/setter tweens a target (SetTarget) for the same protection.
//
// Tweens may be made, killed and completed from anywhere, callbacks included: a tween made
// while the system is updating first moves in the next frame, and a tween killed from its own
// callback simply stops. A tween whose target object or component is destroyed ends quietly,
// without callbacks.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Time.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"

namespace platform {

class Component;
class SceneObject;
class Transform;
class TweenChannel;
class TweenState;

class TweenSystem : public Lifetime {
public:
    TweenSystem();
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // Advances every running tween by this frame's scaled or real time.
    void Update(const TimeState& time);
    // Drops every tween without callbacks.
    void Clear();

    // --- transform tweens; the transform's object becomes the target ---
    Tween Move(Transform& transform, const Vec3& worldPosition, float duration);
    Tween LocalMove(Transform& transform, const Vec3& localPosition, float duration);
    Tween Scale(Transform& transform, const Vec3& localScale, float duration);
    // Springs the scale out from where it is and back: see PunchShare for the shape. Ends on
    // exactly the start scale. Linear time unless an ease is set.
    Tween PunchScale(Transform& transform, const Vec3& strength, float duration, int vibrato = 10,
                     float elasticity = 1.f);
    Tween Rotate(Transform& transform, const Vec3& worldEulerDegrees, float duration);
    Tween LocalRotate(Transform& transform, const Vec3& localEulerDegrees, float duration);
    // Turns the forward axis towards a world point (read when the tween starts).
    Tween LookAt(Transform& transform, const Vec3& worldPoint, float duration);

    // --- values through a getter and a setter; the start value is read when the tween starts ---
    Tween Float(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    Tween Vector(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to, float duration);
    Tween ColorTo(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to, float duration);

    // An empty sequence, linear by default.
    TweenSequence Sequence();

    // --- by id and by target; tweens inside a sequence are reached through the sequence ---
    bool IsTweening(int id) const;
    bool IsTweening(const SceneObject& target) const;
    bool IsTweening(const Component& target) const;
    bool IsTweening(const Transform& transform) const;
    // Kill every tween with the id, or on the target; returns how many. With complete, each
    // first jumps to its end values and fires its completion callback.
    int Kill(int id, bool complete = false);
    int KillTarget(const SceneObject& target, bool complete = false);
    int KillTarget(const Component& target, bool complete = false);
    int KillTarget(const Transform& transform, bool complete = false);
    int KillAll(bool complete = false);
    // The same for pointers; a null target matches nothing.
    bool IsTweening(const SceneObject* target) const { return target && IsTweening(*target); }
    bool IsTweening(const Component* target) const { return target && IsTweening(*target); }
    bool IsTweening(const Transform* transform) const { return transform && IsTweening(*transform); }
    int KillTarget(const SceneObject* target, bool complete = false) {
        return target ? KillTarget(*target, complete) : 0;
    }
    int KillTarget(const Component* target, bool complete = false) {
        return target ? KillTarget(*target, complete) : 0;
    }
    int KillTarget(const Transform* transform, bool complete = false) {
        return transform ? KillTarget(*transform, complete) : 0;
    }

    // Tweens and sequences still running (not counting the tweens inside sequences).
    std::size_t activeCount() const;

private:
    friend class TweenHandle;
    friend class TweenSequence;

    // Keeps tweens in place while callbacks run; finished ones are freed when it is released.
    class BusyScope {
    public:
        explicit BusyScope(TweenSystem& system) : system_(system) { ++system_.busy_; }
        ~BusyScope();
        BusyScope(const BusyScope&) = delete;
        BusyScope& operator=(const BusyScope&) = delete;

    private:
        TweenSystem& system_;
    };

    TweenState& create(std::unique_ptr<TweenChannel> channel, float duration, Lifetime* target);
    Tween tweenFor(TweenState& state);
    Tween transformTween(Transform& transform, std::unique_ptr<TweenChannel> channel, float duration);
    TweenState* find(std::uint32_t slot, std::uint64_t serial) const;
    void kill(TweenState& state, bool complete);
    template <class Match>
    int killWhere(Match match, bool complete);
    bool tweening(const Lifetime* target) const;
    void markDone(TweenState& state);
    void collect();
    // Files a tween under its target, so that finding and killing by target does not scan
    // every live tween (the leaderboard re-targets a dozen bars at every score change).
    void index(TweenState& state, const Lifetime* target);
    void unindex(TweenState& state);
    // The running top-level tweens acting on the target, in creation order.
    std::vector<TweenState*> onTarget(const Lifetime* target) const;
    int killTarget(const Lifetime* target, bool complete);

    std::vector<std::unique_ptr<TweenState>> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<TweenState*> order_;  // top-level tweens in creation order
    // Every tween (nested ones too) by the target it acts on directly.
    std::unordered_map<const Lifetime*, std::vector<TweenState*>> byTarget_;
    int busy_ = 0;
    bool garbage_ = false;
};

}  // namespace platform
