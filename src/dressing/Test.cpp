/*
 * At start, notes the current level and then tells the game manager, if there is one, that the
 * level is complete.
 */
#include "dressing/Test.h"

#include "brawler/Gameplay.h"
#include "round/GameManagerScript.h"
#include "platform/ClassInfo.h"

namespace game {

const platform::ClassInfo& Test::StaticClass() {
    static const platform::ClassInfo info = platform::ClassBuilder<Test>("Test", &platform::Behaviour::StaticClass())
                                                .Field("LevelNumber", &Test::LevelNumber)
                                                .Build();
    return info;
}

void Test::OnStart() {
    // Taken first, so it holds the level as it was before completion is reported.
    LevelNumber = Gameplay::CurrentLevel;
    if (GameManagerScript::i) GameManagerScript::i->levelComplete();
}

}  // namespace game
