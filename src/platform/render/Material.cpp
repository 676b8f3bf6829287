/*
 * Copies materials and keeps the engine's library of them, a map from name to shared pointer.
 * Insertion goes through Add, whether it starts in Create, in AddDefaults or in a Get that misses.
 * Because the pointers are shared, a change to a fetched material shows wherever that same object
 * is used.
 */
#include "platform/render/Material.h"

#include <fmt/format.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/render/MaterialLibrary.h"

namespace platform {

std::shared_ptr<Material> Material::Clone(std::string newName) const {
    // The copy belongs to no library until someone passes it to Add.
    auto copy = std::make_shared<Material>(*this);
    copy->name = std::move(newName);
    return copy;
}

MaterialLibrary::MaterialLibrary() { AddDefaults(); }

MaterialLibrary& MaterialLibrary::Of(Engine& engine) {
    if (auto* library = engine.services().Get<MaterialLibrary>()) return *library;
    auto library = std::make_shared<MaterialLibrary>();
    // Taken before the move below, which leaves the local pointer empty.
    MaterialLibrary& ref = *library;
    engine.services().Provide(std::move(library));
    return ref;
}

MaterialPtr MaterialLibrary::Find(std::string_view name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second;
}

MaterialPtr MaterialLibrary::Get(std::string_view name) {
    if (auto found = Find(name)) return found;
    log::Line(fmt::format("MaterialLibrary: no material named '{}'; using a magenta stand-in", name));
    return Create(std::string(name), Color(1, 0, 1, 1));
}

MaterialPtr MaterialLibrary::Add(MaterialPtr material) {
    if (!material) return nullptr;
    // The key is the name at this moment; renaming the material later does not move its entry.
    // Holders of a replaced material keep the old object.
    materials_[material->name] = material;
    return material;
}

MaterialPtr MaterialLibrary::Create(std::string name, Color color, bool transparent) {
    auto material = std::make_shared<Material>(std::move(name), color, transparent);
    return Add(material);
}

std::vector<std::string> MaterialLibrary::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, material] : materials_) out.push_back(name);
    return out;
}

// Calling this again puts fresh objects under these names, dropping edited ones from the map.
void MaterialLibrary::AddDefaults() {
    Create("Default", Color(0.8f, 0.8f, 0.8f));
    Create("SeeThrough", Color(0.8f, 0.9f, 1.f, 0.35f), true);
    Create("Road", Color::Hex(0x5b616c))->glossiness = 0.05f;
    Create("Grass", Color::Hex(0x7ccf5b))->glossiness = 0.0f;
    Create("Pavement", Color::Hex(0xb9b3a8))->glossiness = 0.05f;
    auto window = Create("WindowLight", Color::Hex(0xffe7a3));
    window->emission = Color::Hex(0xffd77a);
    auto gold = Create("Gold", Color::Hex(0xffc928));
    gold->glossiness = 0.9f;
    gold->emission = Color(0.15f, 0.1f, 0.f, 0.f);
    Create("Glass", Color(0.55f, 0.75f, 0.95f, 0.45f), true)->glossiness = 0.9f;
}

}  // namespace platform
