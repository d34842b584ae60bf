// A body the physics world moves: dynamic (forces and gravity), kinematic (moved by its
// velocity only) or static. The world moves the object's transform after each step, and
// takes the transform over when game code moves the object itself.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/PoseWatch.h"

class b2Body;

namespace engine {

class Collider2D;
class FieldReader;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// Force: a push spread over the next step. Impulse: a change of momentum at once.
enum class ForceMode2D { Force, Impulse };

class Rigidbody2D : public Component {
  public:
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return m_eType; }
    void BodyType(RigidbodyType2D type);
    // A body out of the simulation neither moves nor touches anything.
    bool Simulated() const { return m_bSimulated; }
    void Simulated(bool simulated);
    float GravityScale() const { return m_fGravityScale; }
    void GravityScale(float scale);
    // Linear and angular damping.
    float Drag() const { return m_fDrag; }
    void Drag(float drag);
    float AngularDrag() const { return m_fAngularDrag; }
    void AngularDrag(float drag);
    // From the colliders' areas and densities unless set (1 when they have no area).
    float Mass() const;
    void Mass(float mass);
    bool UseAutoMass() const { return m_bAutoMass; }
    void UseAutoMass(bool autoMass);
    bool FreezeRotation() const { return m_bFreezeRotation; }
    void FreezeRotation(bool freeze);

    Vector2 Velocity() const;
    void Velocity(Vector2 velocity);
    // Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void AngularVelocity(float degreesPerSecond);
    // The body's place and rotation (degrees) in the world.
    Vector2 Position() const;
    void Position(Vector2 position);
    float Rotation() const;
    void Rotation(float degrees);
    Vector2 WorldCenterOfMass() const;

    // Moves the body there over the next step, pushing what is in the way (for kinematic
    // bodies; a static body is simply put there).
    void MovePosition(Vector2 position);
    void MoveRotation(float degrees);

    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    // The force in the body's own axes.
    void AddRelativeForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vector2 force, Vector2 position, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    // A sleeping body stops until something touches it or it is woken.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsAwake() const { return !IsSleeping(); }

    // Template fields: bodyType (Dynamic|Kinematic|Static), simulated, gravityScale, drag,
    // angularDrag, mass, freezeRotation.
    void Load(FieldReader& fields);

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;

    b2Body* LiveBody() const;
    // The body a push goes to now; none when it cannot be pushed, or when its body is not
    // built yet (the push then waits for it).
    b2Body* PushTarget(Vector2 force, ForceMode2D mode);
    void ApplyMass();

    RigidbodyType2D m_eType = RigidbodyType2D::Dynamic;
    bool m_bSimulated = true;
    float m_fGravityScale = 1.0f;
    float m_fDrag = 0.0f;
    float m_fAngularDrag = 0.05f;
    float m_fMass = 1.0f;
    bool m_bAutoMass = true;
    bool m_bFreezeRotation = false;
    // Used until the body exists.
    Vector2 m_vVelocity;
    float m_fAngularVelocity = 0.0f;  // degrees per second
    Vector2 m_vPendingForce, m_vPendingImpulse;
    float m_fPendingTorque = 0.0f, m_fPendingAngularImpulse = 0.0f;
    bool m_bStartAsleep = false;

    // Kept by the physics world.
    PhysicsWorld* m_pWorld = nullptr;
    b2Body* m_pBody = nullptr;
    std::vector<Collider2D*> m_colliders;
    PoseWatch m_pose;
    int m_nDepth = 0;
    bool m_bMassDirty = true;
    bool m_bMovePending = false, m_bTurnPending = false;
    Vector2 m_vMoveTarget;
    float m_fTurnTarget = 0.0f;
    Vector2 m_vVelocityBeforeMove;
    float m_fSpinBeforeMove = 0.0f;
    bool m_bBadPoseLogged = false;
    bool m_bWasAwake = true;
    bool m_bWritten = false;
};

}  // namespace engine
