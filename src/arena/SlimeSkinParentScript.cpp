/*
 * Finds a slime's skin record by id and switches skin models off. The header's getters all go
 * through GetSlime, so its fallback decides what each of them returns for an unknown id.
 */
#include "arena/SlimeSkinParentScript.h"

#include "platform/ClassInfo.h"
#include "platform/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace game {

const platform::ClassInfo& SlimeSkinParentScript::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<SlimeSkinParentScript>("SlimeSkinParentScript", &platform::Behaviour::StaticClass())
            .Computed("slimeSkins",
                      [](const SlimeSkinParentScript& s) {
                          std::vector<int> ids;
                          for (const auto& r : s.slimeSkins) ids.push_back(r.id);
                          return ids;
                      })
            .Build();
    return info;
}

const SlimeSkinParentScript::SlimeSkins& SlimeSkinParentScript::GetSlime(int id) const {
    for (const auto& record : slimeSkins)
        if (record.id == id) return record;
    if (slimeSkins.empty()) {
        // An empty catalogue is an authoring fault; answer with an empty look, not a crash.
        static const SlimeSkins none;
        platform::log::Line("SlimeSkinParentScript: the skin catalogue is empty");
        return none;
    }
    // With ids 1, 2 and 3 in the list, asking for 9 gives record 1. The result refers into
    // slimeSkins, so adding or removing records can leave it dangling.
    return slimeSkins.front();
}

platform::Animator* SlimeSkinParentScript::GetSlimeAnimator(int id) const {
    auto* go = GetSlimeGO(id);
    return go ? go->GetComponent<platform::Animator>() : nullptr;
}

void SlimeSkinParentScript::DisableAllSkins() {
    // Only the models are switched off; the caller then activates the one it wants.
    for (auto& record : slimeSkins)
        if (auto* go = record.slimeGO.get()) go->SetActive(false);
}

}  // namespace game
