#pragma once
// The older skin list asset: the selected look and every look. Kept as authored data; the
// shop and the slimes use the skin catalogue instead, and nothing reads this.
#include <vector>

#include "economy/SkinProperty.h"

namespace game {

struct Skins {
    platform::MaterialPtr SelectedSkinMat;
    platform::Color SelectedSkinColor;
    std::vector<SkinProperty> SkinItems;
};

}  // namespace game
