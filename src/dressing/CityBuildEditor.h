#pragma once
// A layout tool: CallThis strips the rigid bodies off the listed obstacles so that they stand
// as fixed scenery.
#include <vector>

#include "platform/Engine.h"

namespace game {

class CityBuildEditor : public platform::Behaviour {
    PLATFORM_CLASS(CityBuildEditor)
public:
    std::vector<platform::Ref<platform::SceneObject>> ObjList;

    void CallThis();
};

}  // namespace game
