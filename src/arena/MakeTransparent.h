#pragma once
// An obstacle (a building, or one of its windows) that turns see-through while it stands
// between the camera and the player's slime.
#include <vector>

#include "platform/Engine.h"
#include "platform/render/Material.h"

namespace platform {
class MeshRenderer;
class Rigidbody;
}  // namespace platform

namespace game {

class MakeTransparent : public platform::Behaviour {
    PLATFORM_CLASS(MakeTransparent)
public:
    platform::MaterialPtr transparentMaterial;
    bool isWindow = false;
    bool isTransparent = false;

    void OnStart() override;
    void _makeTransparent(bool transparent);
    platform::Sequence WindowTransparent();
    void ResetGravity();

private:
    platform::Ref<platform::MeshRenderer> _renderer;
    std::vector<platform::MaterialPtr> originalMats;
    std::vector<platform::MaterialPtr> TransparentMats;
    platform::Ref<platform::Rigidbody> rb;
    platform::Ref<MakeTransparent> p;
};

}  // namespace game
