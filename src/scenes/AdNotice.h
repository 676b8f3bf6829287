#pragma once
// The notice that no video is available: a short message that rises and fades on its own
// canvas, above everything, and then removes itself.
#include "core/Content.h"
#include "platform/Prefab.h"

namespace game {

platform::Prefab AdNoticePrefab(const Content& content);

}  // namespace game
