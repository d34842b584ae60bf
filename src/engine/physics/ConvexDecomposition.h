// Splits a polygon outline into the small convex pieces the physics engine can collide:
// ear clipping into triangles, then merging neighbours while they stay convex.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

struct ConvexPieces {
    // Counter-clockwise convex polygons of at most ConvexDecomposition::kMaxVertices.
    std::vector<std::vector<Vector2>> pieces;
    // Why the outline could not be used (empty when it could, even partly).
    std::string error;
    // Slivers too thin to collide, left out.
    int dropped = 0;
};

class ConvexDecomposition {
  public:
    static constexpr int kMaxVertices = 8;

    // The outline in order, either winding, not crossing itself. Points closer than minEdge
    // to their neighbour and points on a straight line between their neighbours are dropped.
    static ConvexPieces Split(std::span<const Vector2> outline, float minEdge);

    // The convex hull the physics engine would build from these points (at most
    // kMaxVertices), counter-clockwise; empty when it would reject them as degenerate.
    static std::vector<Vector2> Hull(std::span<const Vector2> points);
};

}  // namespace engine
