#pragma once
// A tween authored on an object, to be played later by the scene: a gate that slides open
// when the level says so. It stays idle until Restart() (unless autoPlay), and each
// Restart() plays it again from where the object stood when it was first asked to play.
//
// The move is to a world position, or by an offset from the start position when relative.
#include "platform/Behaviour.h"
#include "platform/Math.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenHandle.h"
#include "platform/Signal.h"

namespace platform {

class TweenAnimation : public Behaviour {
    PLATFORM_CLASS(TweenAnimation)
public:
    Vec3 endValue{0, 0, 0};
    bool relative = true;
    float duration = 1.f;
    float delay = 0.f;
    Ease ease = Ease::OutQuad;
    bool autoPlay = false;

    // Called when a play begins and when it reaches its end.
    Signal<> onPlay;
    Signal<> onComplete;

    void OnStart() override;
    void OnDestroy() override;

    // Plays the move from its start position.
    void Restart();
    bool isPlaying() const { return tween_.IsActive(); }
    int playCount() const { return playCount_; }

private:
    Tween tween_;
    Vec3 from_{0, 0, 0};
    bool haveFrom_ = false;
    int playCount_ = 0;
};

}  // namespace platform
