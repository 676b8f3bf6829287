#include "scenes/StartingGameScreen.h"

#include "scenes/SceneKit.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"
#include "round/LevelLoder.h"
#include "round/StartingGame.h"

namespace game {

using platform::Color;

StartingGame& BuildStartingGame(platform::Engine& engine, platform::SceneObject& canvas, platform::SceneObject& owner) {
    // A loader starts loading the first play scene the moment it starts. Here it is switched
    // off, so showing its screen never loads anything by itself: Play drives it.
    auto& screen =
        MakeImage(engine, canvas, "LevelLoader", {0.5f, 0.5f}, {0, 0}, {1080, 1920}, "rect", Color::Hex(0x1d2140));
    screen.object().GetComponent<platform::UiRect>()->Stretch();
    MakeLabel(engine, screen.object(), "LoadingText", {0.5f, 0.5f}, {0, 80}, {800, 160}, "Loading...", 80);
    MakeImage(engine, screen.object(), "BarBack", {0.5f, 0.5f}, {0, -80}, {700, 48}, "rounded", Color(1, 1, 1, 0.2f));
    auto& bar = MakeImage(engine, screen.object(), "LoadingBar", {0.5f, 0.5f}, {0, -80}, {700, 48}, "rounded",
                          Color::Hex(0x3fbf5f));
    bar.type = platform::Image::Type::Filled;
    bar.setFillAmount(0);
    auto* loader = screen.object().AddComponent<LevelLoder>();
    loader->LoadingBar = &bar;
    loader->setEnabled(false);
    screen.object().SetActive(false);

    auto* entry = owner.AddComponent<StartingGame>();
    entry->levelLoader = loader;
    return *entry;
}

}  // namespace game
