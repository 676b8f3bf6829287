#pragma once
// Builds a slime: the player's or a bot, with its whole skin catalogue as child models,
// its trail, its particles, its mouth, its name tag and its trigger volume.
#include <string>

#include "core/Content.h"
#include "platform/Engine.h"

namespace game {

class slimeCharacter;
class SlimeSkinParentScript;

struct SlimeSetup {
    bool isEnemy = false;
    std::string name = "Slime";
    platform::Vec3 position{0, 0, 0};
    float scale = 1.f;
    platform::SceneObject* parent = nullptr;
};

// Every skin of the catalogue as a hidden child model of body, recorded in catalogue.
void BuildSkins(platform::Engine& engine, const Content& content, platform::SceneObject& body,
                SlimeSkinParentScript& catalogue);

slimeCharacter& BuildSlime(platform::Engine& engine, const Content& content, const SlimeSetup& setup);

}  // namespace game
