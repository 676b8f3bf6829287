#pragma once
// The first, retired shop behaviour. It keeps its fields and does nothing: the real shop is
// ShopController with its ShopItemScript items.
#include "platform/Engine.h"
#include "platform/render/Material.h"

namespace game {

class SkinShop : public platform::Behaviour {
    PLATFORM_CLASS(SkinShop)
public:
    platform::MaterialPtr SkinMat;
    platform::Color SkinColor;

    void OnStart() override {}
    void SelectSkin() {}
    void PurchaseSkin() {}
};

}  // namespace game
