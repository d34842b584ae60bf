// The running engine's 2D physics: one world holding every enabled body, collider, joint and
// effector of every loaded scene (a stage kept across scene loads collides with the creature
// of the scene in play). The PhysicsSystem steps it; the contacts and triggers of a step are
// delivered right after it, on the main thread.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/RaycastHit2D.h"

class b2Body;
class b2World;

namespace engine {

class Collider2D;
class Effector2D;
class Joint2D;
class Rigidbody2D;

class PhysicsWorld final : public EngineService {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the running engine.
    static PhysicsWorld& Get();

    Vector2 Gravity() const;
    void Gravity(Vector2 gravity);
    int VelocityIterations() const { return m_nVelocityIterations; }
    void VelocityIterations(int iterations);
    int PositionIterations() const { return m_nPositionIterations; }
    void PositionIterations(int iterations);
    // Whether ray casts see triggers.
    bool QueriesHitTriggers() const { return m_bQueriesHitTriggers; }
    void QueriesHitTriggers(bool hit) { m_bQueriesHitTriggers = hit; }

    // The layer collision matrix (everything collides at first). A change applies to
    // contacts made from then on, and to those between layers of the objects at the time.
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;

    // One step of dt seconds: builds what was added or changed, takes over transforms that
    // game code moved, applies effectors, steps, moves the transforms of the bodies that
    // moved, then delivers contacts and triggers.
    void Step(float dt);
    // Builds what was added or changed and takes over moved transforms, without stepping.
    void SyncTransforms();
    // Raised after a step that sent bodies to places beyond finite numbers, before its
    // contacts are delivered: nothing that step touched can be trusted. Each such body is
    // logged and leaves the simulation where it was last seen, at rest.
    Event<> ActionBodiesLost;

    // The nearest non-trigger collider (triggers too when queries hit them) on a layer of
    // the mask along the ray; an infinite distance reaches kMaxRayDistance.
    RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance, int layerMask);
    static constexpr float kMaxRayDistance = 100000.0f;

    // Inside the physics layer.
    b2World& World() { return *m_world; }
    b2Body& Ground() { return *m_ground; }
    const ContactTracker& Contacts() const { return m_contacts; }
    std::size_t BodyCount() const { return m_bodies.size(); }
    void Add(Rigidbody2D& body);
    void Remove(Rigidbody2D& body);
    void Add(Collider2D& collider);
    void Remove(Collider2D& collider);
    void Add(Joint2D& joint);
    void Remove(Joint2D& joint);
    void Add(Effector2D& effector);
    void Remove(Effector2D& effector);
    // Something was added or changed; it is built before the next step or query.
    void MarkPending() { m_bPending = true; }
    // Builds what is pending now (a body's first force, a query).
    void Flush();
    // Takes over the transform of one body at once, if game code moved it.
    void TakeOver(Rigidbody2D& body);
    // The body of a collider after the world has settled it, or the one it will get.
    static Rigidbody2D* FindBody(const GameObject& object);

  private:
    class Callbacks;

    void CreateBody(Rigidbody2D& body);
    void DestroyBody(Rigidbody2D& body);
    void BuildCollider(Collider2D& collider);
    void ClearCollider(Collider2D& collider);
    void BuildJoint(Joint2D& joint);
    void ClearJoint(Joint2D& joint);
    void TakeOverTransforms();
    // The number of bodies lost to non-finite places in the step.
    int WriteTransforms();
    void Lose(Rigidbody2D& body);
    void SortBodies();
    void Refilter();

    std::unique_ptr<b2World> m_world;
    std::unique_ptr<Callbacks> m_callbacks;
    b2Body* m_ground = nullptr;
    ContactTracker m_contacts;

    std::vector<Rigidbody2D*> m_bodies;  // parents before their children
    std::vector<Collider2D*> m_colliders;
    std::vector<Joint2D*> m_joints;
    std::vector<Effector2D*> m_effectors;
    bool m_bPending = false;
    bool m_bOrderDirty = false;
    bool m_bStepping = false;
    std::uint32_t m_nNextColliderId = 1;

    int m_nVelocityIterations = 8;
    int m_nPositionIterations = 3;
    bool m_bQueriesHitTriggers = false;
    std::array<std::uint32_t, 32> m_collisionMasks{};
};

}  // namespace engine
