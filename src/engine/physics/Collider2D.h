// Base of the 2D shapes that collide or sense overlaps. A collider belongs to the rigid body
// on its object or its nearest ancestor; without one it is static scenery. The physics world
// rebuilds a collider's shape when it has changed.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PoseWatch.h"

class b2Body;
class b2Fixture;

namespace engine {

class ContactTracker;
class FieldReader;
class PhysicsWorld;
class Rigidbody2D;

class Collider2D : public Component {
  public:
    ~Collider2D() override;

    // A trigger senses overlaps but does not collide.
    bool IsTrigger() const { return m_bTrigger; }
    void IsTrigger(bool trigger) {
        m_bTrigger = trigger;
        ShapeChanged();
    }
    // Where the shape sits relative to its object.
    Vector2 Offset() const { return m_vOffset; }
    void Offset(Vector2 offset) {
        m_vOffset = offset;
        ShapeChanged();
    }
    // Mass per unit of area, when the body takes its mass from its colliders.
    float Density() const { return m_fDensity; }
    void Density(float density);
    float Friction() const { return m_fFriction; }
    void Friction(float friction);
    // 0 = no bounce, 1 = bounces back at full speed.
    float Bounciness() const { return m_fBounciness; }
    void Bounciness(float bounciness);

    // The object's tag and layer.
    const std::string& Tag() const;
    bool CompareTag(std::string_view tag) const;
    int Layer() const;

    // The rigid body this collider belongs to, or nullptr for static scenery.
    Rigidbody2D* AttachedRigidbody() const;

    // For the physics world: the shape changed since it was last built.
    bool ShapeDirty() const { return m_bShapeDirty; }
    void ShapeBuilt() { m_bShapeDirty = false; }
    // How many physics shapes the collider is made of now (0 while not built or rejected).
    int ShapeCount() const { return static_cast<int>(m_fixtures.size()); }
    // The physics engine's shapes, for the physics layer.
    const std::vector<b2Fixture*>& Fixtures() const { return m_fixtures; }

    // Reads the fields every collider has: isTrigger, offset, density, friction, bounciness.
    void Load(FieldReader& fields);

    void OnEnable() override;
    void OnDisable() override;

  protected:
    void ShapeChanged();
    // The geometry in body space; toBody maps the object's own space into it.
    virtual void Describe(const Affine2& toBody, ColliderShape& shape) const;

  private:
    friend class PhysicsWorld;
    friend class ContactTracker;

    bool m_bTrigger = false;
    Vector2 m_vOffset;
    bool m_bShapeDirty = true;
    float m_fDensity = 1.0f;
    float m_fFriction = 0.4f;
    float m_fBounciness = 0.0f;

    // Kept by the physics world.
    PhysicsWorld* m_pWorld = nullptr;
    std::uint32_t m_nId = 0;
    Rigidbody2D* m_pBody = nullptr;   // the body the shapes hang on
    b2Body* m_pStaticBody = nullptr;  // its own static body when it has none
    std::vector<b2Fixture*> m_fixtures;
    PoseWatch m_pose;  // its chain up to the body (all of it for scenery)
    bool m_bAttachDirty = true;
    bool m_bErrorLogged = false;
};

}  // namespace engine
