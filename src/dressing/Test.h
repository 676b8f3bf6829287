#pragma once
// A test stand for the result flow: it completes the level as soon as it starts. Put it in a
// scene only to exercise the result panel; no scene the game ships carries it.
#include "platform/Engine.h"

namespace game {

class Test : public platform::Behaviour {
    PLATFORM_CLASS(Test)
public:
    int LevelNumber = 0;

    void OnStart() override;
};

}  // namespace game
