#pragma once
// A stand-in player that steers its slime towards the nearest thing it can swallow now: the
// headless demo round, the balance runs and the greedy window runs all play this way.
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "platform/Engine.h"
#include "platform/Math.h"

namespace platform {
class BoxCollider;
}
namespace game {
class slimeCharacter;
}

namespace app {

class GreedySteering {
public:
    // A hunter also chases the rival slimes it would eat, nearest first, before any prop:
    // scripted rounds of the VS mode are won this way.
    explicit GreedySteering(bool huntRivals = false) : huntRivals_(huntRivals) {}

    // The stick for this frame: full deflection towards the current target, 0,0 when there
    // is nothing left to swallow.
    platform::Vec2 Stick(platform::Engine& engine, const game::slimeCharacter& player);
    // How many things the slime could swallow now are in the camera's view.
    int SwallowableOnScreen(platform::Engine& engine, const game::slimeCharacter& player);

private:
    void collect(platform::Engine& engine);
    platform::SceneObject* nearestRival(const game::slimeCharacter& player) const;
    platform::SceneObject* nearestProp(platform::Engine& engine, const game::slimeCharacter& player) const;
    // Files the things afresh: where the still ones stand, sorted across the city, and which
    // ones move.
    void place(platform::Engine& engine) const;
    // The nearest rival close enough to eat this slime, if any.
    platform::SceneObject* nearestDanger(const game::slimeCharacter& player) const;
    bool swallowable(const platform::BoxCollider& box, const game::slimeCharacter& player) const;

    std::vector<platform::Ref<platform::BoxCollider>> things_;
    // Where each thing stood when last looked at, kept while its transform's version says it
    // has not moved: most things never move, and a look goes through every one of them.
    struct Seen {
        const platform::Transform* transform = nullptr;
        std::uint64_t version = 0;  // 0: not looked at yet (versions start at 1)
        float x = 0, z = 0;
    };
    mutable std::vector<Seen> seen_;
    // Things whose box is static in the physics world stand still until its epoch changes
    // (the physics world sees every static that moves and every collider that joins): they
    // are kept sorted by x, so that a look goes through the strip around the slime no wider
    // than the nearest one found so far. The rest (boxes that move) are looked at one by one.
    // A box out of the world cannot be swallowed, and joining the world changes the epoch.
    struct Still {
        float x, z;
        std::uint32_t index;
    };
    mutable std::vector<Still> still_;
    mutable std::vector<std::uint32_t> moving_;
    mutable std::uint64_t placedAt_ = 0;
    mutable bool placed_ = false;
    // Inside the Versus square, which keeps the slime in: true everywhere in the other modes.
    bool inSquare(float x, float z) const { return std::fabs(x) <= square_ && std::fabs(z) <= square_; }

    platform::Ref<platform::SceneObject> target_;
    // Half the side of the square the slime is kept in this round; infinite outside Versus.
    float square_ = std::numeric_limits<float>::infinity();
    double retargetAt_ = -1;
    bool collected_ = false;
    bool huntRivals_ = false;
};

}  // namespace app
