#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

Rigidbody2D* Collider2D::AttachedRigidbody() const {
    return GetComponentInParent<Rigidbody2D>();
}

}  // namespace engine
