/*
 * Turns the content's level records into levels that point straight at their materials and unlock
 * items. Materials and items are made first, because the levels look them up by name.
 */
#include "round/LevelManager.h"

#include "core/ContentTypes.h"
#include "platform/render/MaterialLibrary.h"

namespace game {

std::shared_ptr<LevelManager> LevelManager::FromContent(const LevelList& list, platform::Engine& engine) {
    auto manager = std::make_shared<LevelManager>();
    manager->Player = list.Player;
    manager->Environment = list.Environment;
    auto& library = platform::MaterialLibrary::Of(engine);
    for (const auto& m : list.materials) {
        // A material the library already has is kept as it is, and the list's colour and gloss for
        // that name are ignored.
        if (library.Contains(m.name)) continue;
        auto material = library.Create(m.name, {m.color.r, m.color.g, m.color.b, m.color.a});
        material->glossiness = m.gloss;
    }
    // Levels keep plain pointers to these items. Each item has its own allocation, so its address
    // holds while items_ grows, but only as long as the manager lives.
    for (const auto& item : list.newItems)
        manager->items_.push_back(
            std::make_unique<newUnlockedItem>(newUnlockedItem{item.name, item.Player, item.Enviornment}));
    for (const auto& rec : list.Levels) {
        level l;
        l.EnemyAndCollectables = rec.EnemyAndCollectables;
        // An empty or unknown name leaves NewItem null; if two items share a name, the later one
        // wins.
        for (const auto& item : manager->items_)
            if (!rec.NewItem.empty() && item->name == rec.NewItem) l.NewItem = item.get();
        if (!rec.SkinMat.empty()) l.SkinMat = library.Get(rec.SkinMat);
        l.SkinColor = {rec.SkinColor.r, rec.SkinColor.g, rec.SkinColor.b, rec.SkinColor.a};
        l.AlwaysWin = rec.AlwaysWin;
        l.AutoGrowValue = rec.AutoGrowValue;
        manager->Levels.push_back(std::move(l));
    }
    return manager;
}

}  // namespace game
