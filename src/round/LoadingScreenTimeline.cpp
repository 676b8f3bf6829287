#include "round/LoadingScreenTimeline.h"

#include "round/AnimationEvents.h"

namespace game {

const platform::ClassInfo& LoadingScreenTimeline::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<LoadingScreenTimeline>("LoadingScreenTimeline", &platform::Behaviour::StaticClass())
            .Field("introSeconds", &LoadingScreenTimeline::introSeconds)
            .Build();
    return info;
}

void LoadingScreenTimeline::OnEnable() {
    if (auto* events = object().GetComponent<AnimationEvents>()) events->Invoke("LoadNextScene", introSeconds);
}

}  // namespace game
