/*
 * Turns an eased share into a value and writes it to a transform or a setter. A channel is built
 * with its goal or strength, then Begin() reads the start value and Apply() works out the value
 * for the share it is given. Begin() has to come before Apply(), since until then the start is
 * only a default. Shares are not clamped in the blends, so an ease that overshoots carries the
 * value past its goal. The Make functions pass ownership to the caller as a plain TweenChannel,
 * which keeps the classes private to this unit.
 */
#include "platform/tween/TweenChannels.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/SceneObject.h"

namespace platform {

namespace {

// a*(1-t) + b*t lands on b exactly at t = 1, where a + (b-a)*t may miss it by a rounding step.
float Mix(float a, float b, float t) { return a * (1 - t) + b * t; }
Vec3 Mix(const Vec3& a, const Vec3& b, float t) { return a * (1 - t) + b * t; }
Color Mix(const Color& a, const Color& b, float t) {
    return {Mix(a.r, b.r, t), Mix(a.g, b.g, t), Mix(a.b, b.b, t), Mix(a.a, b.a, t)};
}
// As a plain function this wins over the template below when T is Color, so colours add component
// by component, alpha included.
Color Add(const Color& a, const Color& b) { return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a}; }
template <class T>
T Add(const T& a, const T& b) {
    return a + b;
}

// The ends are returned untouched, so a finished turn holds exactly the given rotation. In
// between, slerp takes the shorter arc, and normalizing stops rounding from leaving a quaternion
// that is not unit length.
Quat Turn(const Quat& from, const Quat& to, float t) {
    if (t == 0) return from;
    if (t == 1) return to;
    return glm::normalize(glm::slerp(from, to, t));
}

// Base of the channels that write to a scene object's transform.
class TransformChannel : public TweenChannel {
public:
    explicit TransformChannel(SceneObject& object) : object_(&object) {}
    bool Alive() const override { return static_cast<bool>(object_); }

protected:
    // Looked up afresh on every use and null once the object is gone, so Begin and Apply must
    // check it each time.
    Transform* transform() const {
        SceneObject* o = object_.get();
        return o ? &o->transform() : nullptr;
    }

private:
    Ref<SceneObject> object_;
};

class PositionChannel final : public TransformChannel {
public:
    PositionChannel(SceneObject& object, const Vec3& to, bool world)
        : TransformChannel(object), to_(to), world_(world) {}
    void Begin(bool relative) override {
        Transform* t = transform();
        if (!t) return;
        from_ = world_ ? t->position() : t->localPosition();
        // The offset is replaced by an absolute end: from 2 with an offset of 3, to_ becomes 5. A
        // relative Begin may therefore run only once per channel, or the start would be added
        // again.
        if (relative) to_ = from_ + to_;
    }
    void Apply(float share) override {
        Transform* t = transform();
        if (!t) return;
        const Vec3 p = Mix(from_, to_, share);
        if (world_)
            t->setPosition(p);
        else
            t->setLocalPosition(p);
    }

private:
    Vec3 from_{0}, to_;
    bool world_;
};

class ScaleChannel final : public TransformChannel {
public:
    ScaleChannel(SceneObject& object, const Vec3& to) : TransformChannel(object), to_(to) {}
    void Begin(bool relative) override {
        Transform* t = transform();
        if (!t) return;
        from_ = t->localScale();
        if (relative) to_ = from_ + to_;
    }
    void Apply(float share) override {
        if (Transform* t = transform()) t->setLocalScale(Mix(from_, to_, share));
    }

private:
    Vec3 from_{1}, to_;
};

class PunchScaleChannel final : public TransformChannel {
public:
    PunchScaleChannel(SceneObject& object, const Vec3& strength, int vibrato, float elasticity)
        : TransformChannel(object), strength_(strength), vibrato_(vibrato), elasticity_(elasticity) {}
    // The relative flag has no meaning here, as strength is already an offset from the start
    // scale.
    void Begin(bool) override {
        if (Transform* t = transform()) start_ = t->localScale();
    }
    void Apply(float share) override {
        Transform* t = transform();
        if (!t) return;
        // PunchShare gives exactly 0 at share 0 and 1, so the punch ends on the very scale it
        // started from.
        const float k = PunchShare(share, vibrato_, elasticity_);
        t->setLocalScale(k == 0 ? start_ : start_ + strength_ * k);
    }

private:
    Vec3 start_{1}, strength_;
    int vibrato_;
    float elasticity_;
};

class RotationChannel final : public TransformChannel {
public:
    RotationChannel(SceneObject& object, const Vec3& euler, bool world)
        : TransformChannel(object), euler_(euler), world_(world) {}
    void Begin(bool relative) override {
        Transform* t = transform();
        if (!t) return;
        from_ = world_ ? t->rotation() : t->localRotation();
        // A relative turn keeps its angles and scales them by the share, because a quaternion
        // cannot tell 360 degrees from none: a 360 turn stands at 90 at share 0.25. The turn is
        // multiplied on the right of from_, so it goes about the object's own axes; to_ is used
        // only by absolute turns.
        relative_ = relative;
        to_ = EulerDegrees(euler_);
    }
    void Apply(float share) override {
        Transform* t = transform();
        if (!t) return;
        // Absolute turns take the short way round; relative ones turn by the full angles, so
        // a relative 360 spins once.
        const Quat q = relative_ ? (share == 0 ? from_ : glm::normalize(from_ * EulerDegrees(euler_ * share)))
                                 : Turn(from_, to_, share);
        if (world_)
            t->setRotation(q);
        else
            t->setLocalRotation(q);
    }

private:
    Vec3 euler_;
    bool world_;
    bool relative_ = false;
    Quat from_{1, 0, 0, 0}, to_{1, 0, 0, 0};
};

class LookAtChannel final : public TransformChannel {
public:
    LookAtChannel(SceneObject& object, const Vec3& point) : TransformChannel(object), point_(point) {}
    void Begin(bool) override {
        Transform* t = transform();
        if (!t) return;
        // Both ends start out equal, so the early return below leaves a tween that holds the
        // current facing, and a near-zero direction is never normalized. The direction is taken
        // once, so moving the object later does not change the goal.
        from_ = to_ = t->rotation();
        // The same facing Transform::LookAt gives; a point on the object leaves it as it is.
        Vec3 dir = point_ - t->position();
        if (glm::length(dir) < 1e-6f) return;
        dir = glm::normalize(dir);
        Vec3 up(0, 1, 0);
        // Looking almost straight up or down, within about 0.8 degrees, the direction and the up
        // vector are nearly parallel and define no sideways axis, so Z takes over as up.
        if (std::abs(glm::dot(dir, up)) > 0.9999f) up = Vec3(0, 0, 1);
        to_ = glm::quatLookAtLH(dir, up);
    }
    void Apply(float share) override {
        if (Transform* t = transform()) t->setRotation(Turn(from_, to_, share));
    }

private:
    Vec3 point_;
    Quat from_{1, 0, 0, 0}, to_{1, 0, 0, 0};
};

template <class T>
class ValueChannel final : public TweenChannel {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    ValueChannel(Getter get, Setter set, const T& to) : get_(std::move(get)), set_(std::move(set)), to_(to) {}
    void Begin(bool relative) override {
        // Without a getter the start stays at T's default value, and a relative end is an offset
        // from that.
        if (get_) from_ = get_();
        if (relative) to_ = Add(from_, to_);
    }
    void Apply(float share) override {
        if (set_) set_(Mix(from_, to_, share));
    }

private:
    Getter get_;
    Setter set_;
    T from_{};
    T to_;
};

}  // namespace

float PunchShare(float t, int vibrato, float elasticity) {
    // Written as a negated test so that NaN also gives 0.
    if (!(t > 0) || t >= 1) return 0;
    const int swings = std::max(vibrato, 1);
    const float firstPeak = 0.25f / static_cast<float>(swings);
    // The envelope stays at 1 until the first crest, a quarter of the way into the first swing,
    // then falls in a straight line to 0 at t = 1. With one swing the crest is at t = 0.25 and
    // returns 1; at t = 0.75 the envelope is 0.25 / 0.75, a third, so with elasticity 0.5 the
    // result is about -0.17.
    const float envelope = t <= firstPeak ? 1.f : (1 - t) / (1 - firstPeak);
    float wave = std::sin(2 * std::numbers::pi_v<float> * static_cast<float>(swings) * t);
    if (wave < 0) wave *= std::clamp(elasticity, 0.f, 1.f);
    return wave * envelope;
}

std::unique_ptr<TweenChannel> MakePositionChannel(SceneObject& object, const Vec3& to, bool world) {
    return std::make_unique<PositionChannel>(object, to, world);
}
std::unique_ptr<TweenChannel> MakeScaleChannel(SceneObject& object, const Vec3& to) {
    return std::make_unique<ScaleChannel>(object, to);
}
std::unique_ptr<TweenChannel> MakePunchScaleChannel(SceneObject& object, const Vec3& strength, int vibrato,
                                                    float elasticity) {
    return std::make_unique<PunchScaleChannel>(object, strength, vibrato, elasticity);
}
std::unique_ptr<TweenChannel> MakeRotationChannel(SceneObject& object, const Vec3& eulerDegrees, bool world) {
    return std::make_unique<RotationChannel>(object, eulerDegrees, world);
}
std::unique_ptr<TweenChannel> MakeLookAtChannel(SceneObject& object, const Vec3& worldPoint) {
    return std::make_unique<LookAtChannel>(object, worldPoint);
}
std::unique_ptr<TweenChannel> MakeFloatChannel(std::function<float()> get, std::function<void(float)> set, float to) {
    // The wrapper is never empty itself, so the channel's own check on its setter would pass even
    // for an empty set. The test has to be made in here, or the call would throw.
    auto setter = [set = std::move(set)](const float& v) {
        if (set) set(v);
    };
    return std::make_unique<ValueChannel<float>>(std::move(get), std::move(setter), to);
}
std::unique_ptr<TweenChannel> MakeVectorChannel(std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                                                const Vec3& to) {
    return std::make_unique<ValueChannel<Vec3>>(std::move(get), std::move(set), to);
}
std::unique_ptr<TweenChannel> MakeColorChannel(std::function<Color()> get, std::function<void(const Color&)> set,
                                               const Color& to) {
    return std::make_unique<ValueChannel<Color>>(std::move(get), std::move(set), to);
}

}  // namespace platform
