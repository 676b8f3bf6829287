#pragma once
// Materials by name, so content can say "Gold" or "SeeThrough" and the game can swap
// whole material sets at run time. One library per engine, reached through its services.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Material.h"

namespace platform {

class Engine;

class MaterialLibrary {
public:
    // A library holding the built-in materials (see AddDefaults).
    MaterialLibrary();

    // The engine's library, created on first use.
    static MaterialLibrary& Of(Engine& engine);

    // Null when no material has that name.
    MaterialPtr Find(std::string_view name) const;
    // The named material; an unknown name is logged once and answered with a plain
    // magenta stand-in, so a content typo shows on screen instead of crashing.
    MaterialPtr Get(std::string_view name);
    // Adds or replaces the material under its own name.
    MaterialPtr Add(MaterialPtr material);
    MaterialPtr Create(std::string name, Color color, bool transparent = false);
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    std::vector<std::string> Names() const;

    // "Default", "SeeThrough", "Road", "Grass", "Pavement", "WindowLight",
    // "Gold", "Glass".
    void AddDefaults();

private:
    std::map<std::string, MaterialPtr, std::less<>> materials_;
};

}  // namespace platform
