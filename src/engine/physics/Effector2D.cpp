/*
 * Enters the effector in the engine's physics world on enable and takes it out on disable, or on
 * destruction if it is still in.
 */
#include "engine/physics/Effector2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Effector2D::~Effector2D() {
    // The derived part is already gone here, so Remove reaches the empty Release of this class.
    if (m_pWorld != nullptr) m_pWorld->Remove(*this);
}

void Effector2D::OnEnable() {
    gameObject().GetEngine().Service<PhysicsWorld>().Add(*this);
}

void Effector2D::OnDisable() {
    if (m_pWorld != nullptr) m_pWorld->Remove(*this);
}

}  // namespace engine
