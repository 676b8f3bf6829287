#pragma once
// Briefly swaps a model's material for a flash material, once or several times in a row.
#include "platform/Engine.h"
#include "platform/render/Material.h"

namespace platform {
class MeshRenderer;
class Renderer;
class SkinnedMeshRenderer;
}  // namespace platform

namespace game {

class SimpleFlash : public platform::Behaviour {
    PLATFORM_CLASS(SimpleFlash)
public:
    platform::MaterialPtr flashMaterial;
    float duration = 0.12f;
    platform::Ref<platform::MeshRenderer> meshRenderer;
    platform::Ref<platform::SkinnedMeshRenderer> skinMesh;
    platform::MaterialPtr originalMaterial;
    platform::MaterialPtr originalSkinMaterial;

    void OnStart() override;
    void Flash();
    void FlashSkin();
    void Multipleflash(int number, float intervel);

    bool flashing() const { return engine().sequences().IsRunning(flashRoutine); }

private:
    platform::Sequence FlashSequence(platform::Renderer* renderer, platform::MaterialPtr restore);
    platform::Sequence Repeat(int number, float intervel);
    platform::SequenceHandle flashRoutine;
};

}  // namespace game
