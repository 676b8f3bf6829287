#pragma once
// The result panel's "Watch replay" button: shown with the way on (Next or Retry), it plays
// the round just finished again where the front-end keeps replays.
#include "core/Content.h"
#include "platform/Engine.h"

namespace platform {
class Button;
}

namespace game {

void BuildWatchReplayButton(platform::Engine& engine, const Content& content, platform::SceneObject& panel,
                            platform::Button& next, platform::Button& retry);

}  // namespace game
