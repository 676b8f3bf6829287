#pragma once
// Inside the tween system: the channels that write a tween's value to its destination.
#include <functional>
#include <memory>

#include "platform/Math.h"
#include "platform/tween/TweenState.h"

namespace platform {

class SceneObject;

std::unique_ptr<TweenChannel> MakePositionChannel(SceneObject& object, const Vec3& to, bool world);
std::unique_ptr<TweenChannel> MakeScaleChannel(SceneObject& object, const Vec3& to);
std::unique_ptr<TweenChannel> MakePunchScaleChannel(SceneObject& object, const Vec3& strength, int vibrato,
                                                    float elasticity);
std::unique_ptr<TweenChannel> MakeRotationChannel(SceneObject& object, const Vec3& eulerDegrees, bool world);
std::unique_ptr<TweenChannel> MakeLookAtChannel(SceneObject& object, const Vec3& worldPoint);
std::unique_ptr<TweenChannel> MakeFloatChannel(std::function<float()> get, std::function<void(float)> set, float to);
std::unique_ptr<TweenChannel> MakeVectorChannel(std::function<Vec3()> get, std::function<void(const Vec3&)> set,
                                                const Vec3& to);
std::unique_ptr<TweenChannel> MakeColorChannel(std::function<Color()> get, std::function<void(const Color&)> set,
                                               const Color& to);

// The punch shape: the offset from the start, as a share of the strength, at time share t.
// vibrato full swings over the tween, decaying to nothing at the end; the first swing reaches
// the full strength; swings to the other side of the start are scaled by elasticity (0..1).
float PunchShare(float t, int vibrato, float elasticity);

}  // namespace platform
