/*
 * Swaps materials in timed engine sequences. Flash and FlashSkin each start FlashSequence on their
 * own renderer and share flashRoutine, which flashing() also reads; Repeat only calls Flash on a
 * timer and is not held in that handle.
 */
#include "services/SimpleFlash.h"

#include "platform/ClassInfo.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace game {

const platform::ClassInfo& SimpleFlash::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<SimpleFlash>("SimpleFlash", &platform::Behaviour::StaticClass())
            .Field("duration", &SimpleFlash::duration)
            .Field("meshRenderer", &SimpleFlash::meshRenderer)
            .Field("skinMesh", &SimpleFlash::skinMesh)
            .Computed("flashing", [](const SimpleFlash& f) { return f.flashing(); })
            .Method("Flash", &SimpleFlash::Flash)
            .Method("FlashSkin", &SimpleFlash::FlashSkin)
            .Build();
    return info;
}

void SimpleFlash::OnStart() {
    if (meshRenderer) return;  // authored: keep whatever originalMaterial holds
    if (auto* own = object().GetComponent<platform::MeshRenderer>()) {
        meshRenderer = own;
        originalMaterial = own->sharedMaterial();
    }
}

platform::Sequence SimpleFlash::FlashSequence(platform::Renderer* renderer, platform::MaterialPtr restore) {
    platform::Ref<platform::Renderer> target = renderer;
    if (auto* r = target.get()) r->setSharedMaterial(flashMaterial);
    co_await platform::WaitSeconds(duration);
    // The renderer is looked up again because it may have gone during the wait; a null result
    // skips the restore.
    if (auto* r = target.get()) r->setSharedMaterial(restore);
    flashRoutine = {};
}

void SimpleFlash::Flash() {
    auto* renderer = meshRenderer.get();
    if (!renderer) return;
    StopSequence(flashRoutine);
    // Restores the saved originalMaterial, not the renderer's current one, which is already
    // flashMaterial when this call interrupts a running flash.
    flashRoutine = StartSequence(FlashSequence(renderer, originalMaterial));
}

void SimpleFlash::FlashSkin() {
    auto* renderer = skinMesh.get();
    if (!renderer) return;
    StopSequence(flashRoutine);
    flashRoutine = StartSequence(FlashSequence(renderer, originalSkinMaterial));
}

platform::Sequence SimpleFlash::Repeat(int number, float intervel) {
    // With number 3 and intervel 0.5, flashes start at about 0, 0.5 and 1 s. An intervel below
    // duration restarts each flash before its restore, so the material stays swapped until the
    // last one ends.
    for (int x = 0; x < number; ++x) {
        Flash();
        co_await platform::WaitSeconds(intervel);
    }
}

void SimpleFlash::Multipleflash(int number, float intervel) {
    if (number > 0) StartSequence(Repeat(number, intervel));
}

}  // namespace game
