/*
 * Shows the count only above zero; at zero the label is not rewritten and keeps its old number.
 */
#include "economy/ShopBadge.h"

#include <string>

#include "platform/ui/Text.h"

namespace game {

void ShowShopBadge(platform::SceneObject* badge, platform::Text* number, int count) {
    if (!badge) return;
    badge->SetActive(count > 0);
    if (count > 0)
        if (auto* label = number) label->text = std::to_string(count);
}

}  // namespace game
