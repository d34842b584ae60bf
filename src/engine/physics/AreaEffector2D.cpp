/*
 * Pushes the dynamic bodies that touch this object's trigger colliders with a constant force. The
 * setters, which Load also goes through, keep the old value when CheckValue refuses the new one;
 * Apply turns magnitude and angle into a vector and walks the Box2D contacts to find the bodies.
 * Box2D by default clears forces after each step, so a lasting push needs Apply before every step.
 */
#include "engine/physics/AreaEffector2D.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/FieldReader.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsLog.h"

namespace engine {

void AreaEffector2D::ForceMagnitude(float magnitude) {
    if (CheckValue(*this, "area effector force", magnitude)) m_fForceMagnitude = magnitude;
}

void AreaEffector2D::ForceAngle(float degrees) {
    if (CheckValue(*this, "area effector angle", degrees)) m_fForceAngle = degrees;
}

void AreaEffector2D::Load(FieldReader& fields) {
    if (fields.Has("forceMagnitude")) ForceMagnitude(fields.Float("forceMagnitude"));
    if (fields.Has("forceAngle")) ForceAngle(fields.Float("forceAngle"));
    if (fields.Has("useGlobalAngle")) UseGlobalAngle(fields.Bool("useGlobalAngle"));
}

void AreaEffector2D::Apply() {
    if (m_fForceMagnitude == 0.0f) return;
    // Without the global angle the direction turns with the object: an angle of 90 on an object
    // rotated by 30 pushes towards 120 degrees.
    const float degrees = m_fForceAngle + (m_bGlobalAngle ? 0.0f : transform().Rotation());
    const float r = degrees * math::kDeg2Rad;
    const b2Vec2 force(std::cos(r) * m_fForceMagnitude, std::sin(r) * m_fForceMagnitude);
    // Each body once per step, however many of its shapes are inside.
    std::vector<b2Body*> pushed;
    for (const Collider2D* collider : gameObject().GetComponents<Collider2D>()) {
        if (!collider->IsTrigger()) continue;
        for (b2Fixture* mine : collider->Fixtures()) {
            // The list belongs to the whole body, so it also holds contacts of its other fixtures;
            // those match neither side below and leave other null.
            for (b2ContactEdge* edge = mine->GetBody()->GetContactList(); edge != nullptr;
                 edge = edge->next) {
                b2Contact* contact = edge->contact;
                // Box2D creates a contact once the bounding boxes overlap, before the shapes
                // themselves meet.
                if (!contact->IsTouching()) continue;
                const b2Fixture* other = contact->GetFixtureA() == mine   ? contact->GetFixtureB()
                                         : contact->GetFixtureB() == mine ? contact->GetFixtureA()
                                                                          : nullptr;
                if (other == nullptr || other->IsSensor()) continue;
                b2Body* body = edge->other;
                if (body->GetType() != b2_dynamicBody || !body->IsEnabled()) continue;
                if (std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
                pushed.push_back(body);
                // Applied at the centre of mass, the force adds no spin; true wakes a sleeping
                // body, which would otherwise ignore it.
                body->ApplyForceToCenter(force, true);
            }
        }
    }
}

}  // namespace engine
