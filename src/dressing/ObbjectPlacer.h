#pragma once
// A placement list kept in a scene for layout work: places and the objects meant for them.
// It does nothing when the game runs.
#include <vector>

#include "platform/Engine.h"

namespace game {

class ObbjectPlacer : public platform::Behaviour {
    PLATFORM_CLASS(ObbjectPlacer)
public:
    std::vector<platform::Ref<platform::SceneObject>> ToPlaceAt;
    std::vector<platform::Prefab> toInstanciate;
};

}  // namespace game
