/*
 * Replays one authored move: the first Restart() stores the start position, and later ones cancel
 * the running tween, put the object back and start a fresh tween from there.
 */
#include "platform/tween/TweenAnimation.h"

#include "platform/ClassInfo.h"
#include "platform/Engine.h"
#include "platform/SceneObject.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

const ClassInfo& TweenAnimation::StaticClass() {
    static const ClassInfo info = ClassBuilder<TweenAnimation>("TweenAnimation", &Behaviour::StaticClass())
                                      .Field("endValue", &TweenAnimation::endValue)
                                      .Field("relative", &TweenAnimation::relative)
                                      .Field("duration", &TweenAnimation::duration)
                                      .Field("autoPlay", &TweenAnimation::autoPlay)
                                      .Field("playCount", &TweenAnimation::playCount_)
                                      .Method("Restart", &TweenAnimation::Restart)
                                      .Build();
    return info;
}

void TweenAnimation::OnStart() {
    if (autoPlay) Restart();
}

void TweenAnimation::OnDestroy() { tween_.Kill(); }

void TweenAnimation::Restart() {
    if (!haveFrom_) {
        from_ = transform().position();
        haveFrom_ = true;
    }
    // Killing comes first, so the old tween can neither write over the reset position nor fire
    // onComplete.
    tween_.Kill();
    transform().setPosition(from_);
    ++playCount_;
    // from_ stays fixed after the first play, so offsets don't add up: from x = 2 with a relative
    // endValue of 3, each play ends at 5.
    const Vec3 to = relative ? from_ + endValue : endValue;
    Ref<TweenAnimation> self = this;
    tween_ = engine().tweens().Move(transform(), to, duration).SetEase(ease).SetDelay(delay).OnComplete([self] {
        if (auto* s = self.get()) s->onComplete.Invoke();
    });
    // Fires at once, even when a delay has still to run out.
    onPlay.Invoke();
}

}  // namespace platform
