// What a component hears about a contact that has just begun: the other collider, its object
// and body, how fast the two met and where they touch. Valid during the callback only.
#pragma once

#include <array>

#include "engine/core/Math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
    Vector2 point;
    // Points away from the other collider, towards the one receiving the callback.
    Vector2 normal;
    // Negative when the shapes overlap.
    float separation = 0.0f;
};

struct Collision2D {
    Collider2D* collider = nullptr;            // the other object's collider
    Collider2D* otherCollider = nullptr;       // the receiving object's own collider
    GameObject* gameObject = nullptr;          // the other object
    Rigidbody2D* rigidbody = nullptr;          // the other collider's body; nullptr for scenery
    Rigidbody2D* otherRigidbody = nullptr;     // the receiving collider's body
    Vector2 relativeVelocity;                  // the other body's velocity minus this one's
    std::array<ContactPoint2D, 2> contacts{};  // the first contactCount are set
    int contactCount = 0;

    const ContactPoint2D& GetContact(int index) const { return contacts[index]; }
};

}  // namespace engine
