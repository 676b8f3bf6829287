#pragma once
// Scene queries against the live engine's physics world.
//
// Ray casts see every enabled collider on an active object, triggers included unless asked
// otherwise, filtered by a 32-bit layer mask (bit n = layer n). A ray that starts inside a
// collider does not report that collider.
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <vector>

#include "platform/Math.h"

namespace platform {

class Collider;
class SceneObject;

struct RaycastHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    Vec3 point{0, 0, 0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
};

enum class QueryTriggers { Collide, Ignore };

inline constexpr std::uint32_t kAllLayers = 0xffffffffu;
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

class Physics {
public:
    static std::optional<RaycastHit> Raycast(const Vec3& origin, const Vec3& direction,
                                             float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
                                             QueryTriggers triggers = QueryTriggers::Collide);
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                             std::uint32_t layerMask = kAllLayers,
                                             QueryTriggers triggers = QueryTriggers::Collide) {
        return Raycast(ray.origin, ray.direction, maxDistance, layerMask, triggers);
    }
    // Every collider the ray passes through, nearest first, each once.
    static std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                              float maxDistance = kInfinity, std::uint32_t layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              std::uint32_t layerMask = kAllLayers,
                                              QueryTriggers triggers = QueryTriggers::Collide) {
        return RaycastAll(ray.origin, ray.direction, maxDistance, layerMask, triggers);
    }

    // Stops (or, with ignore false, restores) contacts between colliders on two layers.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    static Vec3 gravity();
    static void setGravity(const Vec3& g);

    // Mask with the bits of the given layers set.
    static std::uint32_t LayerMask(std::initializer_list<int> layers);
};

}  // namespace platform
