#pragma once
// The brawler's templates, built from brawler.json: the four monsters with their stage
// models, the enemies, each level's content (orbs, obstacles, breakables and enemies, under
// its element marker) and the dressing environments. Gameplay copies them by name.
#include <map>
#include <memory>
#include <string>

#include "core/Content.h"
#include "platform/Engine.h"

namespace game {

struct BrawlerTemplates {
    std::map<std::string, platform::Prefab> byName;

    const platform::Prefab* Find(const std::string& name) const {
        auto it = byName.find(name);
        return it == byName.end() ? nullptr : &it->second;
    }
};

// Templates hold a pointer to content, which outlives the scene.
std::shared_ptr<BrawlerTemplates> MakeBrawlerTemplates(const Content& content);

}  // namespace game
