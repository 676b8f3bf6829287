/*
 * Switches off mesh renderers once, at start: the object's own, then those of its direct children
 * if the flag asks for it. Deeper descendants are not reached, since the loop does not recurse.
 */
#include "dressing/DisableMesh.h"

#include "platform/ClassInfo.h"
#include "platform/render/MeshRenderer.h"

namespace game {

const platform::ClassInfo& DisableMesh::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<DisableMesh>("DisableMesh", &platform::Behaviour::StaticClass())
            .Field("DisableChildren", &DisableMesh::DisableChildren)
            .Build();
    return info;
}

namespace {
void HideMesh(platform::SceneObject& o) {
    // An object without a renderer is simply passed over.
    if (auto* mesh = o.GetComponent<platform::MeshRenderer>(); mesh && mesh->enabled()) mesh->setEnabled(false);
}
}  // namespace

void DisableMesh::OnStart() {
    HideMesh(object());
    if (!DisableChildren) return;
    for (int k = 0; k < object().childCount(); ++k) HideMesh(*object().child(k));
}

}  // namespace game
