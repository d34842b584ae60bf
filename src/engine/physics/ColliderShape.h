// A collider's geometry in its body's space, described by the collider and turned into the
// physics engine's shapes (with their checks) by the physics world.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct ColliderShape {
    struct Circle {
        Vector2 center;
        float radius = 0.0f;
    };
    std::vector<Circle> circles;
    // Closed outlines, either winding, convex or not.
    std::vector<std::vector<Vector2>> outlines;
    // Open polylines, each segment colliding on both sides.
    std::vector<std::vector<Vector2>> chains;
    // Set when the collider's own values make no shape (the world logs it).
    std::string error;
};

}  // namespace engine
