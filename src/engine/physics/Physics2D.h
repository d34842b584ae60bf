// Game-facing calls on the running engine's physics world: ray casts, gravity and the layer
// collision matrix.
#pragma once

#include <limits>

#include "engine/core/Math.h"
#include "engine/physics/RaycastHit2D.h"

namespace engine {

class Physics2D {
  public:
    static constexpr int kAllLayers = ~0;
    // Every layer but "Ignore Raycast".
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest collider hit; see PhysicsWorld::Raycast.
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance = kInfinity,
                                int layerMask = kDefaultRaycastLayers);

    static Vector2 Gravity();
    static void Gravity(Vector2 gravity);
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    static bool QueriesHitTriggers();
    static void QueriesHitTriggers(bool hit);
    // Builds new colliders and takes over moved transforms now rather than at the next step.
    static void SyncTransforms();
};

}  // namespace engine
