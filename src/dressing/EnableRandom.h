#pragma once
// Shows a random few of its children at start and hides the rest, so a scene looks a little
// different each time. The last child is never among those drawn.
#include <vector>

#include "platform/Engine.h"

namespace game {

class EnableRandom : public platform::Behaviour {
    PLATFORM_CLASS(EnableRandom)
public:
    int NumberOfObj = 1;
    std::vector<int> numbers;

    void OnStart() override;
};

}  // namespace game
