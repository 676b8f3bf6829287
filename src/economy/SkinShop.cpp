/*
 * Builds the class description once, on the first call, and registers the two empty methods by
 * name on top of Behaviour.
 */
#include "economy/SkinShop.h"

#include "platform/ClassInfo.h"

namespace game {

const platform::ClassInfo& SkinShop::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<SkinShop>("SkinShop", &platform::Behaviour::StaticClass())
            .Method("SelectSkin", &SkinShop::SelectSkin)
            .Method("PurchaseSkin", &SkinShop::PurchaseSkin)
            .Build();
    return info;
}

}  // namespace game
