/*
 * Offers the tween system of the running engine as free functions. Every call here fetches the
 * system through System(), forwards its arguments and returns the system's answer, so no tween
 * state is kept in this layer. The engine has to be reachable through Engine::Get() when a call is
 * made.
 */
#include "platform/tween/Tween.h"

#include "platform/Engine.h"

namespace platform::tween {

// Fetched anew for each call and not cached in a static, so these functions hold no reference
// between calls.
TweenSystem& System() { return Engine::Get().tweens(); }

Tween Move(Transform& transform, const Vec3& worldPosition, float duration) {
    return System().Move(transform, worldPosition, duration);
}
Tween LocalMove(Transform& transform, const Vec3& localPosition, float duration) {
    return System().LocalMove(transform, localPosition, duration);
}
Tween Scale(Transform& transform, const Vec3& localScale, float duration) {
    return System().Scale(transform, localScale, duration);
}
// The defaults for vibrato (10) and elasticity (1) belong to the declaration in the header, so
// this definition must not repeat them.
Tween PunchScale(Transform& transform, const Vec3& strength, float duration, int vibrato, float elasticity) {
    return System().PunchScale(transform, strength, duration, vibrato, elasticity);
}
Tween Rotate(Transform& transform, const Vec3& worldEulerDegrees, float duration) {
    return System().Rotate(transform, worldEulerDegrees, duration);
}
Tween LocalRotate(Transform& transform, const Vec3& localEulerDegrees, float duration) {
    return System().LocalRotate(transform, localEulerDegrees, duration);
}
Tween LookAt(Transform& transform, const Vec3& worldPoint, float duration) {
    return System().LookAt(transform, worldPoint, duration);
}
// The callables arrive by value and are moved on, so their captures are not copied a second time.
// After the move get and set must not be used here.
Tween Float(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    return System().Float(std::move(get), std::move(set), to, duration);
}
Tween Vector(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to, float duration) {
    return System().Vector(std::move(get), std::move(set), to, duration);
}
Tween ColorTo(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to, float duration) {
    return System().ColorTo(std::move(get), std::move(set), to, duration);
}
// Fill the returned sequence before it starts: TweenSequence refuses tweens and callbacks once it
// is running.
TweenSequence Sequence() { return System().Sequence(); }

bool IsTweening(int id) { return System().IsTweening(id); }
bool IsTweening(const SceneObject& target) { return System().IsTweening(target); }
bool IsTweening(const Component& target) { return System().IsTweening(target); }
bool IsTweening(const Transform& transform) { return System().IsTweening(transform); }
int Kill(int id, bool complete) { return System().Kill(id, complete); }
int KillTarget(const SceneObject& target, bool complete) { return System().KillTarget(target, complete); }
int KillTarget(const Component& target, bool complete) { return System().KillTarget(target, complete); }
int KillTarget(const Transform& transform, bool complete) { return System().KillTarget(transform, complete); }
// With three pointer overloads a bare nullptr is ambiguous and does not compile; a null has to
// come in a typed pointer. The same goes for KillTarget.
bool IsTweening(const SceneObject* target) { return System().IsTweening(target); }
bool IsTweening(const Component* target) { return System().IsTweening(target); }
bool IsTweening(const Transform* transform) { return System().IsTweening(transform); }
int KillTarget(const SceneObject* target, bool complete) { return System().KillTarget(target, complete); }
int KillTarget(const Component* target, bool complete) { return System().KillTarget(target, complete); }
int KillTarget(const Transform* transform, bool complete) { return System().KillTarget(transform, complete); }

}  // namespace platform::tween
