// The nearest collider a ray met: where, facing which way, and how far along the ray.
#pragma once

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class Rigidbody2D;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;  // the collider's body; nullptr for scenery
    Vector2 point;
    Vector2 normal;         // of the surface hit, facing the ray's origin
    float distance = 0.0f;  // from the origin
    float fraction = 0.0f;  // of the ray's length

    explicit operator bool() const { return collider != nullptr; }
};

}  // namespace engine
