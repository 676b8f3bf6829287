#include "round/GameManagerScript.h"

#include "arena/slimeCharacter.h"
#include "content/Game.h"
#include "economy/SaveKeys.h"
#include "platform/StaticReset.h"
#include "platform/ui/Text.h"
#include "round/GameMode.h"
#include "services/DesignEvents.h"
#include "services/Tracking.h"

namespace game {

GameManagerScript* GameManagerScript::i = nullptr;
static platform::StaticReset resetGameManager([] { GameManagerScript::i = nullptr; });

const platform::ClassInfo& GameManagerScript::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<GameManagerScript>("GameManagerScript", &platform::Behaviour::StaticClass())
            .Field("CurrentLevelObj", &GameManagerScript::CurrentLevelObj)
            .Field("CurrentLevelTxt", &GameManagerScript::CurrentLevelTxt)
            .Field("currentLevel", &GameManagerScript::currentLevel)
            .Field("manullyChangeLevel", &GameManagerScript::manullyChangeLevel)
            .Field("LevelIndex", &GameManagerScript::LevelIndex)
            .Field("levelName", &GameManagerScript::levelName)
            .Build();
    return info;
}

void GameManagerScript::OnCreate() {
    if (!i) i = this;
    // Event names end in the level number this screen shows.
    SetCurrentLevelSource([] { return GameManagerScript::i ? GameManagerScript::i->currentLevel : 0; });
    if (manullyChangeLevel) Write(Prefs(), SaveKeys::CurrentLevel, LevelIndex);
}

void GameManagerScript::OnDestroy() {
    if (i != this) return;
    i = nullptr;
    SetCurrentLevelSource({});
}

void GameManagerScript::OnStart() {
    auto& prefs = Prefs();
    const int index = slimeCharacter::Player ? slimeCharacter::Player->CurrentLevel : Read(prefs, SaveKeys::CurrentLevel);
    currentLevel = Read(prefs, SaveKeys::LoopNumber) + index + 1;
    levelName = std::to_string(currentLevel);
    if (auto* label = CurrentLevelTxt.get()) label->text = "LEVEL " + levelName;
    const int scene = engine().scenes().activeBuildIndex();
    const bool classical = !GameMode::i || GameMode::i->_playingMode == GameMode::PlayingModes::Classical;
    if (classical && (scene == kPlaySceneSmall || scene == kPlaySceneLarge)) {
        OrvaneSDK::Tracking::TrackLevelStart(currentLevel);
        Write(prefs, SaveKeys::FirstGamePlayed, 1);
    }
    showCurrentLevelUI(true);
}

void GameManagerScript::showCurrentLevelUI(bool show) {
    if (auto* badge = CurrentLevelObj.get()) badge->SetActive(show);
}

}  // namespace game
