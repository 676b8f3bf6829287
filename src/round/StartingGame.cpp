/*
 * Passes the saved last played level to the loader when Play is called, and does nothing if no
 * loader is set.
 */
#include "round/StartingGame.h"

#include "game/Game.h"
#include "core/GameContext.h"
#include "core/SaveKeys.h"
#include "round/LevelLoder.h"

namespace game {

const platform::ClassInfo& StartingGame::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<StartingGame>("StartingGame", &platform::Behaviour::StaticClass())
            .Field("levelLoader", &StartingGame::levelLoader)
            .Method("Play", &StartingGame::Play)
            .Build();
    return info;
}

void StartingGame::Play() {
    auto* loader = levelLoader.get();
    if (!loader) return;
    // The player watches the bar fill.
    loader->object().SetActive(true);
    // The stored value is handed over unchanged, so LastPlayedLevel must hold what loadLevel takes
    // as its argument.
    loader->loadLevel(Read(PrefsOf(engine()), SaveKeys::LastPlayedLevel));
}

}  // namespace game
