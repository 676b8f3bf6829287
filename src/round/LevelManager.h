#pragma once
// The authored level list, shared by every play scene, and its records.
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/render/Material.h"

namespace platform {
class Engine;
}

namespace game {

struct LevelList;

// Optional replacement templates for the element brawler, by template name.
struct newUnlockedItem {
    std::string name;
    std::string Player;
    std::string Enviornment;
};

// One level of the list, selected by the saved "CurrentLevel".
struct level {
    std::string EnemyAndCollectables;          // brawler content template, may be empty
    const newUnlockedItem* NewItem = nullptr;  // may be empty
    platform::MaterialPtr SkinMat;             // slime body material, may be empty
    platform::Color SkinColor;                 // carried with the record; nothing reads it
    bool AlwaysWin = false;
    float AutoGrowValue = 0.f;
};

class LevelManager {
public:
    // Builds the list from content, resolving material names through the engine's library.
    static std::shared_ptr<LevelManager> FromContent(const LevelList& list, platform::Engine& engine);

    std::string Player;       // brawler player template
    std::string Environment;  // brawler environment template
    std::vector<level> Levels;

private:
    std::vector<std::unique_ptr<newUnlockedItem>> items_;
};

}  // namespace game
