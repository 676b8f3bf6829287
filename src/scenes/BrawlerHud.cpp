/*
 * Builds the brawler's two canvases, the play display and above it the result panel, and hands the
 * parts that change during a level to the results manager. Nothing is shown or hidden from here
 * afterwards: the manager works through the pointers, texts and colours it is given at the end.
 */
#include "scenes/BrawlerHud.h"

#include "scenes/SceneKit.h"
#include "core/SaveKeys.h"
#include "core/GameContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"
#include "round/GameManagerScript.h"

namespace game {

using platform::Color;
using platform::Vec2;

void BuildBrawlerHud(platform::Engine& engine, const Content& content, GameManagerScript& results) {
    const auto& texts = content.brawler.texts;
    auto& hud = MakeCanvas(engine, "BrawlerCanvas", 2);
    // Low, under the player's figure, which stands near the bottom of the view at the start.
    MakeLabel(engine, hud, "Tut", kBottom, {0, 100}, {1000, 150}, texts.tutorial, 50);
    // Where the on-screen stick lives; hiding it ends steering.
    MakeUi(engine, hud, "Joystick", kBottom, {0, 0}, {1080, 700});
    auto& badge =
        MakeImage(engine, hud, "CurrentLevelObj", kTop, {0, -60}, {420, 96}, "rounded", Color(0, 0, 0, 0.45f));
    // The badge is only for show, so it lets presses through to whatever lies under it.
    badge.raycastTarget = false;
    auto& badgeText = MakeLabel(engine, badge.object(), "CurrentLevelTxt", kCenter, {0, 0}, {420, 96}, "LEVEL 1", 56);
    // The listener on the player's gate looks this label up by the name Goal to hide it, so the
    // two names must stay the same.
    auto& goal = MakeLabel(engine, hud, "Goal", kTop, {0, -170}, {960, 80}, texts.goal, 44, Color::Hex(0xfff3b0));

    auto& resultCanvas = MakeCanvas(engine, "ResultCanvas", 3);
    auto& panel = MakeImage(engine, resultCanvas, "LevelCompletePanal", kCenter, {0, 0}, {1080, 1920}, "rounded",
                            Color(0, 0, 0, 0.45f));
    panel.raycastTarget = false;
    panel.object().GetComponent<platform::UiRect>()->Stretch();
    auto& message = MakeLabel(engine, panel.object(), "LevelCompleteMsg", kTop, {0, -380}, {960, 260}, "", 110);
    // The two buttons share one place and size, so they are meant to be shown one at a time.
    auto& next = MakeButton(engine, panel.object(), "NextButton", kBottom, {0, 160}, {560, 160}, texts.next,
                            Color::Hex(0x3fbf5f));
    auto& retry = MakeButton(engine, panel.object(), "RetryButton", kBottom, {0, 160}, {560, 160}, texts.retry,
                             Color::Hex(0xf08a24));
    panel.object().SetActive(false);

    results.LevelCompletePanal = &panel.object();
    results.LevelCompleteMsg = &message;
    results.NextButton = &next;
    results.RetryButton = &retry;
    results.CurrentLevelObj = &badge.object();
    results.CurrentLevelTxt = &badgeText;
    // The headline changes from level to level.
    const int level = Read(PrefsOf(engine), SaveKeys::CurrentLevel);
    // Walks round the list by level number: with three messages, level 7 takes entry 7 % 3 = 1. A
    // negative level counts as 0, and the list needs at least one entry.
    const auto pick = [level](const std::vector<std::string>& list) {
        return list[static_cast<std::size_t>(std::max(0, level)) % list.size()];
    };
    results.LevelSucessMsg = pick(content.texts.brawlerWinMessages);
    results.LevelFaildMsg = pick(content.texts.brawlerFailMessages);
    results.LevelSucessColor = Color::Hex(0xffe14d);
    results.LevelFaildColor = Color::Hex(0xff5a5a);
    results.waitbeforePanalShow = content.brawler.resultDelay;
    results.toDisable.emplace_back(&goal.object());
}

}  // namespace game
