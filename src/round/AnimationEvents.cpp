#include "round/AnimationEvents.h"

#include <algorithm>

#include "platform/ClassInfo.h"
#include "platform/SceneManager.h"
#include "platform/ui/Image.h"

#include "round/LevelSceneManager.h"
#include "services/AudioManager.h"

namespace game {

const platform::ClassInfo& AnimationEvents::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<AnimationEvents>("AnimationEvents", &platform::Behaviour::StaticClass())
            .Method("LoadNextScene", &AnimationEvents::LoadNextScene)
            .Method("loadLevel", &AnimationEvents::loadLevel)
            .Method("DeletThis", &AnimationEvents::DeletThis)
            .Method("DeleteGO", &AnimationEvents::DeleteGO)
            .Build();
    return info;
}

void AnimationEvents::LoadNextScene() {
    if (AudioManager::instance) AudioManager::instance->StopSound("Birds");
    StartSequence(LoadAsync(LevelSceneManager::sceneIndex));
}

void AnimationEvents::loadLevel(int SceneIndex) { StartSequence(LoadAsync(SceneIndex)); }

void AnimationEvents::DeletThis() { engine().Destroy(&object()); }

void AnimationEvents::DeleteGO() {
    if (auto* parent = object().parent()) engine().Destroy(parent);
}

platform::Sequence AnimationEvents::LoadAsync(int sceneIndex) {
    auto load = engine().scenes().LoadSceneDelayed(sceneIndex);
    if (!load) co_return;
    // The bar goes on from wherever the screen's intro left it, so it never runs backwards.
    const float from = progressBar ? std::clamp(progressBar->fillAmount(), 0.f, 1.f) : 0.f;
    auto show = [this, &load, from] {
        // The engine reports up to 0.9 and switches at the end of the frame that reaches it,
        // so the bar shows the share done once this frame ends: full on the last frame shown.
        constexpr float kStep = 0.9f / platform::SceneManager::kDelayedLoadFrames;
        const float done = std::min(1.f, (load->progress() + kStep) / 0.9f);
        if (auto* bar = progressBar.get()) bar->setFillAmount(from + (1 - from) * done);
    };
    show();
    while (!load->isDone()) {
        co_await platform::NextFrame();
        show();
    }
}

}  // namespace game
