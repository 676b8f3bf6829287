/*
 * Runs a scene load as a sequence that looks at its progress once a frame and shows it on a bar.
 * The load of build index 1 starts with the component; loadLevel runs the same sequence for
 * another index.
 */
#include "round/LevelLoder.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/ClassInfo.h"
#include "platform/Log.h"
#include "platform/ui/Image.h"

namespace game {

const platform::ClassInfo& LevelLoder::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<LevelLoder>("LevelLoder", &platform::Behaviour::StaticClass())
            .Field("LoadingBar", &LevelLoder::LoadingBar)
            .Method("loadLevel", &LevelLoder::loadLevel)
            .Build();
    return info;
}

void LevelLoder::OnStart() { StartSequence(LoadAsync(1)); }

void LevelLoder::loadLevel(int SceneIndex) { StartSequence(LoadAsync(SceneIndex)); }

platform::Sequence LevelLoder::LoadAsync(int sceneIndex) {
    auto load = engine().scenes().LoadSceneDelayed(sceneIndex);
    // Without a load to follow, the sequence ends and the bar stays as it was.
    if (!load) co_return;
    while (!load->isDone()) {
        // The engine reports 0 to 0.9 while loading, so the bar is full when the data are in.
        const float p = std::clamp(load->progress() / 0.9f, 0.f, 1.f);
        // A reported 0.45 fills half the bar.
        if (auto* bar = LoadingBar.get()) bar->setFillAmount(p);
        platform::log::Line(fmt::format("Loading: {:.2f}", load->progress()));
        // Gives the frame back to the engine; without it the loop would spin inside one frame.
        co_await platform::NextFrame();
    }
}

}  // namespace game
