#pragma once
// Cycles its renderer through a list of materials, one step per NextColor (a button bound in
// the scene): up to nine of them, or as many as the list holds.
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Material.h"

namespace platform {
class Renderer;
}

namespace game {

class AA_ChangeColor : public platform::Behaviour {
    PLATFORM_CLASS(AA_ChangeColor)
public:
    static constexpr int kMaxColors = 9;

    std::vector<platform::MaterialPtr> material;
    int x = 0;
    platform::Ref<platform::Renderer> rend;

    void OnStart() override;
    void OnUpdate() override;
    void NextColor();
};

}  // namespace game
