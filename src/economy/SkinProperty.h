#pragma once
// One look of the older skin list: a material and a colour. Kept as authored data; nothing
// reads it.
#include "platform/render/Material.h"

namespace game {

struct SkinProperty {
    platform::MaterialPtr SkinMat;
    platform::Color SkinColor;
};

}  // namespace game
