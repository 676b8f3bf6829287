/*
 * Drives the panel where the player picks a playing mode. Enabling it draws locks and ticks from
 * the player's level and the current mode. A button press that passes its checks redraws the
 * panel, hands the choice to GameMode and last asks the upgrade object to change its selected
 * text. Modes are plain indexes here, 0 for classic, 1 for time and 2 for versus, and
 * currentSelected holds the last one drawn.
 */
#include "round/GameModesUIManager.h"

#include "arena/slimeCharacter.h"
#include "core/GameContext.h"
#include "core/SaveKeys.h"
#include "economy/UpgradeManager.h"
#include "round/GameMode.h"
#include "services/DesignEvents.h"

namespace game {

namespace {
// An empty reference is skipped, so callers need no checks of their own.
void Show(const platform::Ref<platform::SceneObject>& object, bool shown) {
    if (auto* o = object.get()) o->SetActive(shown);
}
}  // namespace

const platform::ClassInfo& GameModesUIManager::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<GameModesUIManager>("GameModesUIManager", &platform::Behaviour::StaticClass())
            .Field("timeUnlock", &GameModesUIManager::timeUnlock)
            .Field("versusUnlock", &GameModesUIManager::versusUnlock)
            .Field("currentSelected", &GameModesUIManager::currentSelected)
            .Method("ClassicButton", &GameModesUIManager::ClassicButton)
            .Method("TimeButton", &GameModesUIManager::TimeButton)
            .Method("VersusButton", &GameModesUIManager::VersusButton)
            .Build();
    return info;
}

void GameModesUIManager::OnEnable() {
    // The enum's numeric values double as panel indexes, so reordering PlayingModes would tick the
    // wrong mode. Without a GameMode the panel opens on classic.
    const int mode = GameMode::i ? static_cast<int>(GameMode::i->_playingMode) : 0;
    SetupPanel(mode);
    DesignEvent(engine(), "GameMode_ButtonPressed");
}

int GameModesUIManager::GetCurrentLevel() const {
    auto* player = slimeCharacter::Player.get();
    // Gives one more than the stored level, so 4 yields 5, and the saturating add keeps the
    // largest int from overflowing. A live player's level takes precedence over the saved one.
    return SaturatingAdd(player ? player->CurrentLevel : Read(PrefsOf(engine()), SaveKeys::CurrentLevel), 1);
}

void GameModesUIManager::SetupPanel(int last) {
    const int level = GetCurrentLevel();
    currentSelected = last;
    EnableClassic(true);
    EnableTime(timeOpen(level));
    EnableVersus(versusOpen(level));
    // Anything from 2 up ticks versus, so one tick is requested for each index from 0 up.
    TickEnable(last == 0, last == 1, last >= 2);
}

void GameModesUIManager::EnableClassic(bool e) {
    Show(lockOne, !e);
    Show(displayOne, true);
}

void GameModesUIManager::EnableTime(bool e) {
    Show(lockTwo, !e);
    Show(displayTwo, true);
    Show(Text1, !e);
}

void GameModesUIManager::EnableVersus(bool e) {
    Show(lockThree, !e);
    Show(displayThree, true);
    Show(Text2, !e);
}

void GameModesUIManager::TickEnable(bool classic, bool time, bool vs) {
    Show(tickOne, classic);
    Show(tickTwo, time);
    Show(tickThree, vs);
}

void GameModesUIManager::ClassicButton() {
    if (currentSelected == 0) return;
    SetupPanel(0);
    ClassicSelect();
    if (auto* home = upgrade.get()) home->ChangeSelectedText();
}

void GameModesUIManager::TimeButton() {
    // The level is tested again on the press because a locked mode stays displayed under its lock.
    // Pressing the mode already selected returns before the hint hand is hidden.
    if (!timeOpen(GetCurrentLevel()) || currentSelected == 1) return;
    Show(handOne, false);
    SetupPanel(1);
    TimeSelect();
    if (auto* home = upgrade.get()) home->ChangeSelectedText();
}

void GameModesUIManager::VersusButton() {
    if (!versusOpen(GetCurrentLevel()) || currentSelected == 2) return;
    Show(handTwo, false);
    SetupPanel(2);
    VersusSelect();
    if (auto* home = upgrade.get()) home->ChangeSelectedText();
}

void GameModesUIManager::ClassicSelect() {
    if (GameMode::i) GameMode::i->SelectMode(GameMode::PlayingModes::Classical);
}
void GameModesUIManager::TimeSelect() {
    if (GameMode::i) GameMode::i->SelectMode(GameMode::PlayingModes::Time);
}
void GameModesUIManager::VersusSelect() {
    if (GameMode::i) GameMode::i->SelectMode(GameMode::PlayingModes::VS);
}

void GameModesUIManager::GuideToMode(platform::SceneObject* modePanel, int modeIndex) {
    object().SetActive(true);
    if (modePanel) modePanel->SetActive(false);
    // An index other than 1 puts the hand on versus, so the two hands are never requested
    // together.
    Show(handOne, modeIndex == 1);
    Show(handTwo, modeIndex != 1);
}

}  // namespace game
