/*
 * Creates the manager objects and fills them from content. The persistent ones get an object each,
 * built inside one construction bracket; the scene's own share a single "Managers" object, and its
 * GameManagerScript is returned for the caller to wire up further.
 */
#include "scenes/SharedObjects.h"

#include "arena/AllPlayerNames.h"
#include "round/GameManagerScript.h"
#include "round/GameMode.h"
#include "round/LevelManager.h"
#include "services/AdUnitIDManager.h"
#include "services/AudioManager.h"
#include "services/GAScript.h"

namespace game {

void BuildPersistentManagers(platform::Engine& engine, const Content& content) {
    // The managers' fields are filled before EndConstruction, so they are set by the time
    // construction ends; keep new assignments inside the pair.
    engine.BeginConstruction();
    auto& mode = engine.CreateObject("GameMode");
    auto* gameMode = mode.AddComponent<GameMode>();
    gameMode->_playingMode = static_cast<GameMode::PlayingModes>(content.tunables.GameMode._playingMode);
    gameMode->TotalSwallowables = content.tunables.GameMode.TotalSwallowables;

    auto& audio = engine.CreateObject("AudioManager");
    auto* manager = audio.AddComponent<AudioManager>();
    manager->Music = content.sounds.Music;
    // Sound is filled by position, so this list must follow the order of its members. The last one
    // starts empty.
    for (const auto& entry : content.sounds.sounds)
        manager->sounds.push_back(Sound{entry.name, entry.clip, entry.Volume, entry.pitch, entry.loop, {}});

    engine.CreateObject("AnalyticsSetup").AddComponent<GAScript>();
    engine.EndConstruction();
}

GameManagerScript& BuildSceneManagers(platform::Engine& engine, const Content& content) {
    auto& managers = engine.CreateObject("Managers");
    auto* gameManager = managers.AddComponent<GameManagerScript>();
    gameManager->levelManager = LevelManager::FromContent(content.levels, engine);
    managers.AddComponent<AllPlayerNames>()->Names = content.texts.botNames;
    managers.AddComponent<AdUnitIDManager>();
    return *gameManager;
}

}  // namespace game
