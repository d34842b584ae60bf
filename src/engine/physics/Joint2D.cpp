/*
 * Holds what joints have in common: the connected body, the collision flag and membership in the
 * physics world. Setters only mark the joint dirty, and the world builds it later through Create,
 * when both bodies are there.
 */
#include "engine/physics/Joint2D.h"

#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsLog.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

Joint2D::~Joint2D() {
    if (m_pWorld != nullptr) m_pWorld->Remove(*this);
}

void Joint2D::ConnectedBody(Rigidbody2D* body) {
    m_connected = body;
    // Remembers that a body was asked for. If it is destroyed, the reference reads null, and this
    // flag keeps the joint from being tied to the world instead.
    m_bConnectedSet = body != nullptr;
    Rebuild();
}

void Joint2D::EnableCollision(bool collide) {
    m_bCollide = collide;
    Rebuild();
}

Rigidbody2D* Joint2D::AttachedRigidbody() const {
    return GetComponent<Rigidbody2D>();
}

void Joint2D::Load(FieldReader& fields) {
    if (fields.Has("connectedBody")) {
        // The callback uses this joint, so the joint must still exist when it runs. An object
        // without a body is logged and leaves the connection as it was.
        fields.Reference("connectedBody", [this](GameObject& object) {
            if (auto* body = object.GetComponent<Rigidbody2D>()) {
                ConnectedBody(body);
            } else {
                PhysicsError(gameObject(), fmt::format("connectedBody {} has no Rigidbody2D",
                                                       ObjectPath(object)));
            }
        });
    }
    if (fields.Has("enableCollision")) EnableCollision(fields.Bool("enableCollision", m_bCollide));
}

void Joint2D::OnEnable() {
    gameObject().GetEngine().Service<PhysicsWorld>().Add(*this);
}

void Joint2D::OnDisable() {
    if (m_pWorld != nullptr) m_pWorld->Remove(*this);
}

// Outside a world the dirty flag simply waits; several changes before the next build cost one
// rebuild.
void Joint2D::Rebuild() {
    m_bDirty = true;
    if (m_pWorld != nullptr) m_pWorld->MarkPending();
}

}  // namespace engine
