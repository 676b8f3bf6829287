#pragma once
// A slime's skin catalogue: every skin as a child model with its renderers, crown, animator
// and trail colour, found by skin id.
#include <vector>

#include "platform/Engine.h"

namespace platform {
class Animator;
class SkinnedMeshRenderer;
}  // namespace platform

namespace game {

class SlimeSkinParentScript : public platform::Behaviour {
    PLATFORM_CLASS(SlimeSkinParentScript)
public:
    struct SlimeSkins {
        int id = 0;
        platform::Ref<platform::SceneObject> slimeGO;
        platform::Ref<platform::SceneObject> crown;
        platform::Ref<platform::SkinnedMeshRenderer> body;
        platform::Ref<platform::SkinnedMeshRenderer> eyes;
        platform::Ref<platform::SkinnedMeshRenderer> tongue;
        platform::Color trailColor;

        int Id() const { return id; }
        platform::SceneObject* SlimeGO() const { return slimeGO.get(); }
        platform::SceneObject* Crown() const { return crown.get(); }
        platform::SkinnedMeshRenderer* Body() const { return body.get(); }
        platform::SkinnedMeshRenderer* Eyes() const { return eyes.get(); }
        platform::SkinnedMeshRenderer* Tongue() const { return tongue.get(); }
        platform::Color TrailColor() const { return trailColor; }
    };

    std::vector<SlimeSkins> slimeSkins;

    // The first record with this id; the first record of all when none has it.
    const SlimeSkins& GetSlime(int id) const;
    platform::SceneObject* GetSlimeGO(int id) const { return GetSlime(id).SlimeGO(); }
    platform::SkinnedMeshRenderer* GetBody(int id) const { return GetSlime(id).Body(); }
    platform::SkinnedMeshRenderer* GetEyes(int id) const { return GetSlime(id).Eyes(); }
    platform::SkinnedMeshRenderer* GetTongue(int id) const { return GetSlime(id).Tongue(); }
    platform::Color GetTrailColor(int id) const { return GetSlime(id).TrailColor(); }
    platform::SceneObject* GetCrown(int id) const { return GetSlime(id).Crown(); }
    platform::Animator* GetSlimeAnimator(int id) const;
    void DisableAllSkins();
};

}  // namespace game
