#pragma once
// The pop-ups that open by themselves on the home screen (the daily chest, the wheel, a new
// mode) take turns: the first to open shows, and each later one waits until the one before it
// has closed. Each still opens only when its own reason to open holds; this only orders them.
#include <vector>

#include "platform/Engine.h"

namespace game {

class HomePopups : public platform::Behaviour {
    PLATFORM_CLASS(HomePopups)
public:
    // Called by a pop-up that has just opened itself: while another is up, it is put away and
    // waits its turn. Without a HomePopups in the scene the pop-up stays as it is.
    static void Opened(platform::Engine& engine, platform::SceneObject& popup);

    void OnUpdate() override;

    std::size_t waiting() const { return waiting_.size(); }

private:
    void opened(platform::SceneObject& popup);
    platform::Ref<platform::SceneObject> current_;
    std::vector<platform::Ref<platform::SceneObject>> waiting_;
};

}  // namespace game
