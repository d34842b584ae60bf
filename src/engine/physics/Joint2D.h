// Base of the joints that tie the body on this object to another body or to the world. A
// joint is in the physics world while it is enabled and both of its bodies are.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class FieldReader;
class PhysicsWorld;

class Joint2D : public Component {
  public:
    ~Joint2D() override;

    // The other body; nullptr ties this one to the world. A joint whose connected body has
    // been destroyed stays out of the world until it is connected again.
    Rigidbody2D* ConnectedBody() const { return m_connected.Get(); }
    void ConnectedBody(Rigidbody2D* body);
    // Whether the two bodies still collide with each other.
    bool EnableCollision() const { return m_bCollide; }
    void EnableCollision(bool collide);
    // The body on this object that the joint holds.
    Rigidbody2D* AttachedRigidbody() const;
    // The joint is in the physics world now.
    bool IsBuilt() const { return m_pJoint != nullptr; }

    // Template fields: connectedBody (a path in the template), enableCollision.
    void Load(FieldReader& fields);

    void OnEnable() override;
    void OnDisable() override;

  protected:
    // Makes the physics joint; other is the connected body or the world's fixed ground.
    virtual b2Joint* Create(b2World& world, b2Body& self, b2Body& other) = 0;
    // Whether a connected body is used at all (a target joint pulls towards a point).
    virtual bool UsesConnectedBody() const { return true; }
    // Before every step while built, for values that follow the bodies.
    virtual void PreStep() {}
    // A value fixed at creation changed: the joint is made again before the next step.
    void Rebuild();
    b2Joint* Joint() const { return m_pJoint; }

  private:
    friend class PhysicsWorld;

    Ref<Rigidbody2D> m_connected;
    bool m_bConnectedSet = false;
    bool m_bCollide = false;

    PhysicsWorld* m_pWorld = nullptr;
    b2Joint* m_pJoint = nullptr;
    bool m_bDirty = true;
};

}  // namespace engine
