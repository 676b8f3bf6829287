#include "platform/render/Mesh.h"

#include <array>

namespace platform {

namespace {

struct KindInfo {
    std::string_view name;
    Bounds bounds;
};

constexpr int kKindCount = static_cast<int>(MeshKind::Count);

const std::array<KindInfo, kKindCount>& Kinds() {
    static const std::array<KindInfo, kKindCount> kinds = {{
        {"Box", {{0, 0, 0}, {1, 1, 1}}},
        {"Sphere", {{0, 0, 0}, {1, 1, 1}}},
        {"Cylinder", {{0, 0, 0}, {1, 1, 1}}},
        {"Capsule", {{0, 0, 0}, {1, 2, 1}}},
        {"Cone", {{0, 0, 0}, {1, 1, 1}}},
        {"Plane", {{0, 0, 0}, {1, 0, 1}}},
        {"Quad", {{0, 0, 0}, {1, 1, 0}}},
        {"SlimeBlob", {{0, 0.4f, 0}, {1, 0.8f, 1}}},
        {"SlimeEyes", {{0, 0.45f, 0.4f}, {0.6f, 0.3f, 0.2f}}},
        {"SlimeTongue", {{0, 0.2f, 0.45f}, {0.3f, 0.2f, 0.1f}}},
        {"Coin", {{0, 0, 0}, {1, 1, 0.15f}}},
        {"Crown", {{0, 0.3f, 0}, {1, 0.6f, 1}}},
        {"Car", {{0, 0.4f, 0}, {1, 0.8f, 2}}},
        {"Person", {{0, 0.9f, 0}, {0.5f, 1.8f, 0.35f}}},
        {"Tree", {{0, 0.5f, 0}, {1, 1, 1}}},
        {"Building", {{0, 0.5f, 0}, {1, 1, 1}}},
        {"Bench", {{0, 0.25f, 0}, {1, 0.5f, 0.4f}}},
        {"Hydrant", {{0, 0.4f, 0}, {0.4f, 0.8f, 0.4f}}},
        {"Lamp", {{0, 1.5f, 0}, {0.3f, 3, 0.6f}}},
    }};
    return kinds;
}

}  // namespace

std::string_view MeshKindName(MeshKind kind) {
    const int i = static_cast<int>(kind);
    return (i >= 0 && i < kKindCount) ? Kinds()[i].name : std::string_view("Unknown");
}

std::shared_ptr<const Mesh> Mesh::Get(MeshKind kind) {
    static const auto meshes = [] {
        std::array<std::shared_ptr<const Mesh>, kKindCount> out;
        for (int i = 0; i < kKindCount; ++i) {
            auto mesh = std::make_shared<Mesh>();
            mesh->kind = static_cast<MeshKind>(i);
            mesh->bounds = Kinds()[i].bounds;
            out[i] = mesh;
        }
        return out;
    }();
    const int i = static_cast<int>(kind);
    return (i >= 0 && i < kKindCount) ? meshes[i] : nullptr;
}

std::shared_ptr<const Mesh> Mesh::Find(std::string_view name) {
    for (int i = 0; i < kKindCount; ++i)
        if (Kinds()[i].name == name) return Get(static_cast<MeshKind>(i));
    return nullptr;
}

}  // namespace platform
