#pragma once
// Objects every scene authors: the persistent managers (the first copy lives for the run and
// later copies remove themselves) and the scene's own managers.
#include "core/Content.h"
#include "platform/Engine.h"

namespace game {

class GameManagerScript;

// GameMode, AudioManager and GAScript.
void BuildPersistentManagers(platform::Engine& engine, const Content& content);
// GameManagerScript (with the level list), AllPlayerNames and AdUnitIDManager.
GameManagerScript& BuildSceneManagers(platform::Engine& engine, const Content& content);

}  // namespace game
