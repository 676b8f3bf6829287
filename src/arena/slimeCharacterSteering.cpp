// The player slime's camera steps: the view ray that turns obstacles see-through and the
// arena bounds of the versus mode.
#include "arena/slimeCharacter.h"

#include <algorithm>
#include <vector>

#include "arena/MakeTransparent.h"
#include "core/GameContext.h"
#include "platform/physics/Physics.h"

namespace game {

using platform::SceneObject;
using platform::Vec3;

void slimeCharacter::checkIfObjectBlockingView() {
    SceneObject* origin = CamRayOrigin.get();
    if (!origin) return;
    const Vec3 from = origin->transform().position();
    const Vec3 to = transform().position();
    const float distance = glm::distance(from, to);
    std::vector<platform::RaycastHit> hits;
    // Solid obstacles only: the ray ends inside the slime's own trigger, and walkers and
    // wander points are triggers too; any of them would keep the list from ever clearing.
    if (distance > 1e-4f)
        hits = platform::Physics::RaycastAll(from, (to - from) / distance, distance, Hitlayer,
                                             platform::QueryTriggers::Ignore);
    if (!hits.empty()) {
        for (const auto& hit : hits) {
            if (!hit.object) continue;
            auto* obstacle = hit.object->GetComponent<MakeTransparent>();
            if (!obstacle) continue;
            obstacle->_makeTransparent(true);
            if (std::find(madeTransparent.begin(), madeTransparent.end(), obstacle) == madeTransparent.end())
                madeTransparent.emplace_back(obstacle);
        }
    } else if (!madeTransparent.empty()) {
        for (auto& ref : madeTransparent)
            if (auto* obstacle = ref.get()) obstacle->_makeTransparent(false);
        madeTransparent.clear();
    }
}

void slimeCharacter::ClampPlayerPosition() {
    // The big city's square in its own scene, the small city's anywhere else.
    const float bound = ContentOf(engine()).city.VersusHalfSize(sceneIndex);
    Vec3 p = transform().position();
    p.x = std::clamp(p.x, -bound, bound);
    p.z = std::clamp(p.z, -bound, bound);
    transform().setPosition(p);
}

}  // namespace game
