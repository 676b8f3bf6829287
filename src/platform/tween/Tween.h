#pragma once
// Tweens for game code: the calls below act on the running engine's tween system.
//
//   tween::Move(transform, Vec3(0, 2, 0), 0.5f).SetEase(Ease::OutBack).OnComplete([this] { ... });
//   tween::PunchScale(button.transform(), Vec3(1), 0.4f, /*vibrato*/ 1, /*elasticity*/ 0.f);
//   if (!tween::IsTweening(3)) tween::PunchScale(model, Vec3(0.15f), 0.3f, 1, 0.f).SetId(3);
//   tween::Kill(4, /*complete*/ true);
//   tween::KillTarget(bar.transform(), /*complete*/ false);  // stop it where it is
//
//   TweenSequence flight = tween::Sequence();
//   flight.Append(tween::Move(token, spot, 0.4f).SetEase(Ease::OutBack))
//         .Append(tween::Move(token, counter, 0.3f).SetEase(Ease::Linear));
//   flight.OnComplete([token] { ... });
//
// Each call returns a handle (TweenHandle.h): keep it by value, it goes inert when the tween
// ends. Start values are read when a tween starts (after its delay), and tweens run on scaled
// time unless SetUnscaled() is called. Tweens on a transform end quietly when its object is
// destroyed; give getter/setter tweens a target (SetTarget) for the same protection.
#include <functional>

#include "platform/Math.h"
#include "platform/tween/AnimationCurve.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"
#include "platform/tween/TweenSystem.h"

namespace platform::tween {

TweenSystem& System();

Tween Move(Transform& transform, const Vec3& worldPosition, float duration);
Tween LocalMove(Transform& transform, const Vec3& localPosition, float duration);
Tween Scale(Transform& transform, const Vec3& localScale, float duration);
// strength: how far the scale springs out on each axis; vibrato: swings over the duration;
// elasticity 0..1: how far the swings go back past the start scale.
Tween PunchScale(Transform& transform, const Vec3& strength, float duration, int vibrato = 10,
                 float elasticity = 1.f);
Tween Rotate(Transform& transform, const Vec3& worldEulerDegrees, float duration);
Tween LocalRotate(Transform& transform, const Vec3& localEulerDegrees, float duration);
Tween LookAt(Transform& transform, const Vec3& worldPoint, float duration);
Tween Float(std::function<float()> get, std::function<void(float)> set, float to, float duration);
Tween Vector(std::function<Vec3()> get, std::function<void(const Vec3&)> set, const Vec3& to, float duration);
Tween ColorTo(std::function<Color()> get, std::function<void(const Color&)> set, const Color& to, float duration);
TweenSequence Sequence();

bool IsTweening(int id);
bool IsTweening(const SceneObject& target);
bool IsTweening(const Component& target);
bool IsTweening(const Transform& transform);
bool IsTweening(const SceneObject* target);
bool IsTweening(const Component* target);
bool IsTweening(const Transform* transform);
// Returns how many tweens were killed.
int Kill(int id, bool complete = false);
int KillTarget(const SceneObject& target, bool complete = false);
int KillTarget(const Component& target, bool complete = false);
int KillTarget(const Transform& transform, bool complete = false);
int KillTarget(const SceneObject* target, bool complete = false);
int KillTarget(const Component* target, bool complete = false);
int KillTarget(const Transform* transform, bool complete = false);

}  // namespace platform::tween
