#pragma once
// A pedestrian or car on its path. It walks the path (its path follower does), keeps a
// look-ahead marker a little further along the same path and faces it, and stops for good
// once a slime swallows it.
#include "platform/Engine.h"
#include "platform/Prefab.h"

namespace platform {
class PathFollower;
}

namespace game {

class MyNpc : public platform::Behaviour {
    PLATFORM_CLASS(MyNpc)
public:
    // Where an authored start share is capped, so that the look-ahead marker stays on the path.
    static constexpr float kLatestStart = 0.95f;
    // Follow speeds from this one up mark fast traffic, which gets kFastBoost more.
    static constexpr float kFastSpeed = 5.f;
    static constexpr float kFastBoost = 4.f;

    platform::Ref<platform::PathFollower> thisFollower;
    platform::Ref<platform::PathFollower> LookAtFollower;
    bool RandomStartPos = false;
    float Xoffset = 0;
    bool isPeople = true;
    int buildIndex = 0;
    // The look-ahead marker: built from its template at start.
    platform::Prefab TolookAtTemplate;
    platform::Ref<platform::SceneObject> TolookAt;

    void OnStart() override;
    void OnUpdate() override;
    void GotSwallowed();

private:
    platform::Transform::LookAtMemo facing_;
};

}  // namespace game
