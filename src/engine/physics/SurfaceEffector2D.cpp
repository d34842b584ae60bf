#include "engine/physics/SurfaceEffector2D.h"

#include <box2d/box2d.h>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLog.h"

namespace engine {

void SurfaceEffector2D::Speed(float speed) {
    if (CheckValue(*this, "surface effector speed", speed)) m_fSpeed = speed;
}

void SurfaceEffector2D::Load(FieldReader& fields) {
    if (fields.Has("speed")) Speed(fields.Float("speed"));
}

void SurfaceEffector2D::Apply() {
    SetContactSpeed(m_fSpeed);
}

void SurfaceEffector2D::Release() {
    SetContactSpeed(0.0f);
}

void SurfaceEffector2D::SetContactSpeed(float speed) const {
    // The contact solver drives the tangential speed between the two shapes towards this,
    // within what friction allows; contacts keep the value, so it is set on each of them.
    for (const Collider2D* collider : gameObject().GetComponents<Collider2D>()) {
        if (collider->IsTrigger()) continue;
        for (b2Fixture* mine : collider->Fixtures()) {
            for (b2ContactEdge* edge = mine->GetBody()->GetContactList(); edge != nullptr;
                 edge = edge->next) {
                b2Contact* contact = edge->contact;
                if (contact->GetFixtureA() == mine || contact->GetFixtureB() == mine) {
                    contact->SetTangentSpeed(speed);
                }
            }
        }
    }
}

}  // namespace engine
