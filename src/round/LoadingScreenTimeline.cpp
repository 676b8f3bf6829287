/*
 * Runs a short timed intro each time the object is enabled. OnEnable notes the time, empties the
 * bar and asks AnimationEvents for the load event after introSeconds; OnUpdate then raises the bar
 * from the elapsed time until the intro ends, and does nothing until the next enable.
 */
#include "round/LoadingScreenTimeline.h"

#include <algorithm>

#include "platform/ClassInfo.h"
#include "platform/ui/Image.h"
#include "round/AnimationEvents.h"

namespace game {

const platform::ClassInfo& LoadingScreenTimeline::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<LoadingScreenTimeline>("LoadingScreenTimeline", &platform::Behaviour::StaticClass())
            .Field("introSeconds", &LoadingScreenTimeline::introSeconds)
            .Field("introBarShare", &LoadingScreenTimeline::introBarShare)
            .Build();
    return info;
}

void LoadingScreenTimeline::OnEnable() {
    auto* events = object().GetComponent<AnimationEvents>();
    if (!events) return;
    shownAt_ = engine().time().time;
    intro_ = true;
    if (auto* bar = events->progressBar.get()) bar->setFillAmount(0);
    events->Invoke("LoadNextScene", introSeconds);
}

void LoadingScreenTimeline::OnUpdate() {
    if (!intro_) return;
    auto* events = object().GetComponent<AnimationEvents>();
    auto* bar = events ? events->progressBar.get() : nullptr;
    // A zero or negative introSeconds counts as already over, which also avoids the division.
    const float t = introSeconds > 0 ? static_cast<float>(engine().time().time - shownAt_) / introSeconds : 1.f;
    // The load takes the bar over once it starts; until then the intro moves it along.
    if (!bar || t >= 1) {
        intro_ = false;
        return;
    }
    // Taking the larger value keeps the bar from moving back. With the defaults, 0.15 seconds in
    // gives t = 0.5 and a fill of 0.25, unless the bar already stands higher.
    bar->setFillAmount(std::max(bar->fillAmount(), std::clamp(introBarShare, 0.f, 1.f) * t));
}

}  // namespace game
