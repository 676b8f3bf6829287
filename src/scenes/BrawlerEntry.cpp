/*
 * Puts a button on the home panel that leads to the brawler's scene. A click first locks the
 * button, then plays a quarter-second punch of its scale, and the scene is loaded when that tween
 * completes.
 */
#include "scenes/BrawlerEntry.h"

#include "core/SceneIndices.h"
#include "scenes/SceneKit.h"
#include "platform/Engine.h"
#include "platform/tween/TweenSystem.h"
#include "platform/ui/Button.h"
#include "round/GameMode.h"

namespace game {

void BuildBrawlerEntry(platform::Engine& engine, platform::SceneObject& homePanel, const Content& content) {
    // Under the play button: the second way to play.
    auto& button = MakeButton(engine, homePanel, "BrawlerButton", {0.5f, 0}, {0, 140}, {420, 120},
                              content.brawler.texts.homeButton, platform::Color::Hex(0xd9480f));
    // Both callbacks run later than this function, so they go through a Ref and test it before
    // touching the button.
    platform::Ref<platform::Button> self = &button;
    button.onClick.AddListener([self] {
        auto* b = self.get();
        if (!b || !b->interactable) return;
        b->interactable = false;  // one press, one scene load
        if (GameMode::i) GameMode::i->Vibrate(15);
        b->object()
            .engine()
            .tweens()
            .PunchScale(b->object().transform(), platform::Vec3(0.2f), 0.25f, 1, 0.f)
            .OnComplete([self] {
                if (auto* pressed = self.get()) pressed->object().engine().scenes().LoadScene(kBrawlerScene);
            });
    });
}

}  // namespace game
