/*
 * Walks a list of objects and has the engine destroy the rigid body component of each one tagged
 * "Obs", keeping the object itself.
 */
#include "dressing/CityBuildEditor.h"

#include "platform/ClassInfo.h"
#include "platform/Log.h"
#include "platform/physics/Rigidbody.h"

namespace game {

const platform::ClassInfo& CityBuildEditor::StaticClass() {
    static const platform::ClassInfo info =
        platform::ClassBuilder<CityBuildEditor>("CityBuildEditor", &platform::Behaviour::StaticClass())
            .Field("ObjList", &CityBuildEditor::ObjList)
            .Method("CallThis", &CityBuildEditor::CallThis)
            .Build();
    return info;
}

void CityBuildEditor::CallThis() {
    for (auto& ref : ObjList) {
        auto* o = ref.get();
        // The null test comes first, so an empty entry is skipped before its tag is read.
        if (!o || !o->CompareTag("Obs")) continue;
        if (auto* body = o->GetComponent<platform::Rigidbody>()) {
            engine().Destroy(body);
            platform::log::Line("Called..");
        }
    }
}

}  // namespace game
