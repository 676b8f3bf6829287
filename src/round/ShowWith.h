#pragma once
// Shows its object's children exactly while another object is shown: a backdrop on a canvas
// beneath the one that holds the panel it belongs to.
#include "platform/Engine.h"

namespace game {

class ShowWith : public platform::Behaviour {
    PLATFORM_CLASS(ShowWith)
public:
    platform::Ref<platform::SceneObject> target;

    void OnLateUpdate() override;
};

}  // namespace game
