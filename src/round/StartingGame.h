#pragma once
// A play entry that loads the last played scene through a loader with a progress bar.
#include "platform/Engine.h"

namespace game {

class LevelLoder;

class StartingGame : public platform::Behaviour {
    PLATFORM_CLASS(StartingGame)
public:
    platform::Ref<LevelLoder> levelLoader;

    void Play();
};

}  // namespace game
