/*
 * Static front for the physics world of the engine that Engine::Get() returns; it keeps no state
 * of its own. Queries and settings are passed straight on, except that the layer calls flip the
 * meaning: here a flag says "ignore", while the world stores "collide".
 */
#include "platform/physics/Physics.h"

#include "platform/Engine.h"
#include "platform/physics/PhysicsWorld.h"

namespace platform {

std::optional<RaycastHit> Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           std::uint32_t layerMask, QueryTriggers triggers) {
    return Engine::Get().physics().Raycast(origin, direction, maxDistance, layerMask, triggers);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggers triggers) {
    return Engine::Get().physics().RaycastAll(origin, direction, maxDistance, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    Engine::Get().physics().SetLayersCollide(layerA, layerB, !ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    // A layer outside 0 to 31 reads as ignored, because LayersCollide answers false for it.
    return !Engine::Get().physics().LayersCollide(layerA, layerB);
}

Vec3 Physics::gravity() { return Engine::Get().physics().gravity(); }

void Physics::setGravity(const Vec3& g) { Engine::Get().physics().setGravity(g); }

std::uint32_t Physics::LayerMask(std::initializer_list<int> layers) {
    std::uint32_t mask = 0;
    // Layers outside 0 to 31 are skipped, as shifting a 32-bit value that far is undefined. Layers
    // {0, 3} give 1 | 8 = 9, and an empty list gives 0, which matches no layer.
    for (int layer : layers)
        if (layer >= 0 && layer < 32) mask |= 1u << layer;
    return mask;
}

}  // namespace platform
