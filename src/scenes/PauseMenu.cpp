/*
 * Freezes the game by setting the engine's time scale to zero and puts the earlier scale back
 * afterwards. OnUpdate turns key presses and lost focus into Pause and Resume, while the menu's
 * buttons call Resume, GoHome or Quit. The paused_ flag pairs each saved scale with one restore,
 * whether that comes from Resume or from OnDestroy.
 */
#include "scenes/PauseMenu.h"

#include "core/Content.h"
#include "core/SceneIndices.h"
#include "scenes/SceneKit.h"
#include "platform/ClassInfo.h"
#include "platform/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace game {

using platform::Color;
using platform::Vec2;

const platform::ClassInfo& PauseMenu::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<PauseMenu>("PauseMenu", &platform::Behaviour::StaticClass())
            .Field("panel", &PauseMenu::panel)
            .Field("pauseOnFocusLoss", &PauseMenu::pauseOnFocusLoss)
            .Computed("isPaused", [](const PauseMenu& m) { return m.isPaused(); })
            .Build();
    return info;
}

void PauseMenu::Pause() {
    // A second pause would save the zero set by the first, and resuming would then leave the game
    // frozen. With the guard, a scale of 0.5 is held once and comes back as 0.5.
    if (paused_) return;
    paused_ = true;
    // Whatever scale the game had set (a frozen offer, slow motion) comes back on resume.
    heldTimeScale_ = engine().time().timeScale;
    engine().time().timeScale = 0;
    engine().input().ReleaseAll();
    if (auto* p = panel.get()) p->SetActive(true);
}

void PauseMenu::Resume() {
    if (!paused_) return;
    paused_ = false;
    engine().time().timeScale = heldTimeScale_;
    if (auto* p = panel.get()) p->SetActive(false);
}

void PauseMenu::GoHome() {
    Resume();
    // Resume may have brought back a frozen or slowed scale, which the home scene must not
    // inherit. Resume also cleared paused_, so OnDestroy will not write the held scale over this
    // 1.
    engine().time().timeScale = 1;
    engine().scenes().LoadScene(kHomeScene);
}

void PauseMenu::Quit() {
    Resume();
    engine().RequestQuit();
}

// A key press toggles the menu, but lost focus can only open it, so regaining focus does not
// resume play. If both come in one frame, the key decides.
void PauseMenu::OnUpdate() {
    const auto& input = engine().input();
    if (input.GetKeyDown("Escape") || input.GetKeyDown("Start")) {
        if (paused_)
            Resume();
        else
            Pause();
    } else if (input.focusLost() && pauseOnFocusLoss) {
        Pause();
    }
}

void PauseMenu::OnDestroy() {
    // A scene change while paused must not leave the next scene frozen.
    if (paused_) engine().time().timeScale = heldTimeScale_;
    paused_ = false;
}

PauseMenu& BuildPauseMenu(platform::Engine& engine, const Content& content, bool inRound) {
    const auto& labels = content.texts.labels;
    auto& canvas = MakeCanvas(engine, "PauseCanvas", 100);
    // The component sits on the canvas and not on the panel, because the panel is switched off
    // whenever the game is running.
    auto* menu = canvas.AddComponent<PauseMenu>();
    menu->pauseOnFocusLoss = inRound;
    const Vec2 mid{0.5f, 0.5f};
    auto& dim = MakeImage(engine, canvas, "PausePanel", mid, {0, 0}, {1080, 1920}, "rect", Color(0, 0, 0, 0.6f));
    dim.raycastTarget = true;  // nothing behind the menu takes a press while it is open
    // Buttons are 130 high and start at -210 in steps of 170. Three end at 680 and two at 510,
    // which leaves 80 or 70 below them.
    const float cardHeight = inRound ? 760.f : 580.f;
    auto& card = MakeImage(engine, dim.object(), "Card", mid, {0, 0}, {720, cardHeight}, "panel",
                           Color(0.09f, 0.11f, 0.2f, 0.96f));
    MakeLabel(engine, card.object(), "Title", {0.5f, 1}, {0, -50}, {600, 110}, labels.paused, 80);
    float y = -210;
    // Each call moves y down for the next one, so the order of the calls is the order on screen,
    // and skipping the home button leaves no gap.
    auto addButton = [&](const char* name, const std::string& caption, Color color, auto action) {
        auto& button = MakeButton(engine, card.object(), name, {0.5f, 1}, {0, y}, {480, 130}, caption, color);
        button.onClick.AddListener([ref = platform::Ref<PauseMenu>(menu), action] {
            if (auto* m = ref.get()) action(*m);
        });
        y -= 170;
    };
    addButton("ResumeButton", labels.resume, Color::Hex(0x3fbf5f), [](PauseMenu& m) { m.Resume(); });
    if (inRound) addButton("HomeButton", labels.home, Color::Hex(0x4a7bf0), [](PauseMenu& m) { m.GoHome(); });
    addButton("QuitButton", labels.quit, Color::Hex(0xe0503c), [](PauseMenu& m) { m.Quit(); });
    menu->panel = &dim.object();
    dim.object().SetActive(false);
    return *menu;
}

}  // namespace game
